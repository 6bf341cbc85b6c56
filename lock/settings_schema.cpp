#include "lock/settings_schema.h"

namespace scrivlock::schema {
namespace {

char16_t lower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + (u'a' - u'A')) : c;
}

bool sameName(const char16_t* a, const char16_t* b) {
    for (; *a && *b; ++a, ++b)
        if (lower(*a) != lower(*b)) return false;
    return *a == *b;
}

}  // namespace

bool IsSecretName(const char16_t* name) {
    for (const Value* entry : kAllValues)
        if (entry->secret && sameName(entry->name, name)) return true;
    return false;
}

const Value* Find(platform::RegRoot root, const char16_t* key, const char16_t* name) {
    for (const Value* entry : kAllValues) {
        if (!sameName(entry->name, name)) continue;
        if (entry->root == root && sameName(entry->key, key)) return entry;
        if (entry->keyBeforeVersion4 && root == platform::RegRoot::CurrentUser &&
            sameName(entry->keyBeforeVersion4, key))
            return entry;
    }
    return nullptr;
}

}  // namespace scrivlock::schema

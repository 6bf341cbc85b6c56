#include "lock/flow_texts.h"

#include <cstdio>

namespace scrivlock::flow_text {

std::u16string ContinuePrompt(int32_t pass) {
    char number[16];
    std::snprintf(number, sizeof number, "%2d", pass);
    std::u16string text = u"Continue with Secret Sign enrollment pass #";
    for (const char* p = number; *p; ++p)
        text.push_back(static_cast<unsigned char>(*p));
    return text;
}

std::u16string FaultyAccount(const std::u16string& owner) {
    return u"The account '" + owner + u"' is faulty.";
}

}  // namespace scrivlock::flow_text

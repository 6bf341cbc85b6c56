#include "lock/flow_texts.h"

#include <cstdio>

namespace scrivlock::flow_text {

namespace {

std::u16string Ascii(const char* text) {
    std::u16string out;
    for (const char* p = text; *p; ++p)
        out.push_back(static_cast<unsigned char>(*p));
    return out;
}

}  // namespace

std::u16string ContinuePrompt(int32_t pass) {
    char number[16];
    std::snprintf(number, sizeof number, "%2d", pass);
    return u"Continue with Secret Sign enrollment pass #" + Ascii(number);
}

std::u16string EnrollAgain(const char* enrolledWith, const char* writtenWith) {
    return u"The sign was enrolled with a " + Ascii(enrolledWith) + u" and written now with a " +
           Ascii(writtenWith) + u". Enroll again with the pen you use now.";
}

std::u16string FaultyAccount(const std::u16string& owner) {
    return u"The account '" + owner + u"' is faulty.";
}

}  // namespace scrivlock::flow_text

#include "framework/host_wording.h"

namespace framework {
namespace {
std::span<const HostText> g_texts;
}

void SetHostWording(std::span<const HostText> texts) {
    g_texts = texts;
}

std::u16string_view HostWording(std::u16string_view text) {
    for (const HostText& t : g_texts)
        if (t.original == text) return t.wording;
    return text;
}

}  // namespace framework

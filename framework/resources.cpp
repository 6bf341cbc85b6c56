#include "framework/resources.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdlib>

namespace framework {
namespace {
const ResourceModule* g_module = nullptr;
}

const ResourceModule* CurrentResourceModule() {
    return g_module;
}
void SetResourceModule(const ResourceModule* module) {
    g_module = module;
}

ResourceScope::ResourceScope(const ResourceModule* module) : m_previous(g_module) {
    g_module = module;
}
ResourceScope::~ResourceScope() {
    g_module = m_previous;
}

const DialogTemplate* FindDialogTemplate(int id) {
    if (!g_module) return nullptr;
    for (const DialogTemplate* t : g_module->dialogs)
        if (t && t->id == id) return t;
    return nullptr;
}

CString LoadString(int id) {
    if (!g_module) return {};
    for (const StringResource& s : g_module->strings)
        if (s.id == id) return CString(s.text);
    return {};
}

CString AppName() {
    if (g_module && !g_module->appName.empty()) return CString(g_module->appName);
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    return program.toStdU16String();
}

const ImageResource* FindImage(int id, ImageKind kind, int width, int height) {
    if (!g_module) return nullptr;
    const ImageResource* best = nullptr;
    long bestScore = 0;
    for (const ImageResource& image : g_module->images) {
        if (image.id != id || image.kind != kind) continue;
        const long score =
            width == 0 ? 0 : std::labs(image.width - width) + std::labs(image.height - height);
        if (!best || score < bestScore) {
            best = &image;
            bestScore = score;
        }
    }
    return best;
}

IconHandle LoadIcon(int id, int size) {
    return FindImage(id, ImageKind::Icon, size, size);
}

}  // namespace framework

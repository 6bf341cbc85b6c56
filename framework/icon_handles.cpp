#include "framework/icon_handles.h"

#include <QString>
#include <map>

#include "framework/resources.h"

namespace framework {
namespace {

struct IconTable {
    std::map<uint32_t, QImage> byHandle;
    std::map<QString, uint32_t> byPath;
};

IconTable& Table() {
    static IconTable table;
    return table;
}

}  // namespace

uint32_t LoadIconHandle(int id, int width, int height) {
    const ImageResource* resource = FindImage(id, ImageKind::Icon, width, height);
    if (!resource) return 0;
    const QString path =
        QString::fromUtf8(resource->path.data(), static_cast<qsizetype>(resource->path.size()));
    IconTable& table = Table();
    if (auto known = table.byPath.find(path); known != table.byPath.end()) return known->second;

    QImage image(path);
    if (image.isNull()) return 0;
    const auto handle = static_cast<uint32_t>(table.byHandle.size() + 1);
    table.byHandle.emplace(handle, std::move(image));
    table.byPath.emplace(path, handle);
    return handle;
}

QImage IconFromHandle(uint32_t handle) {
    const IconTable& table = Table();
    const auto it = table.byHandle.find(handle);
    return it == table.byHandle.end() ? QImage() : it->second;
}

}  // namespace framework

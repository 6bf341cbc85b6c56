#include "framework/icon_handles.h"

#include <QCoreApplication>
#include <QString>
#include <QVariant>

#include "framework/resources.h"

namespace framework {
namespace {

constexpr char kNextHandleProperty[] = "scriv.icon.next";
constexpr char kByPathPrefix[] = "scriv.iconpath.";

QByteArray IconProperty(uint32_t handle) {
    return QByteArray(kIconHandlePropertyPrefix) + QByteArray::number(handle);
}

}  // namespace

uint32_t LoadIconHandle(int id, int width, int height) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return 0;
    const ImageResource* resource = FindImage(id, ImageKind::Icon, width, height);
    if (!resource) return 0;
    const QString path =
        QString::fromUtf8(resource->path.data(), static_cast<qsizetype>(resource->path.size()));
    const QByteArray byPath = kByPathPrefix + path.toUtf8();
    const uint32_t known = app->property(byPath.constData()).toUInt();
    if (known != 0) return known;

    QImage image(path);
    if (image.isNull()) return 0;
    uint32_t handle = app->property(kNextHandleProperty).toUInt();
    if (handle == 0) handle = 1;
    app->setProperty(IconProperty(handle).constData(), QVariant::fromValue(image));
    app->setProperty(kNextHandleProperty, handle + 1);
    app->setProperty(byPath.constData(), handle);
    return handle;
}

QImage IconFromHandle(uint32_t handle) {
    QCoreApplication* app = QCoreApplication::instance();
    if (handle == 0 || !app) return {};
    return app->property(IconProperty(handle).constData()).value<QImage>();
}

}  // namespace framework

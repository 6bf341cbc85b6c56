#include "applet/icon_table.h"

#include <QCoreApplication>
#include <QImage>
#include <QString>
#include <QVariant>

#include "framework/resources.h"
#include "scrivlock.h"

namespace scrivlock {
namespace {

constexpr char kNextHandleProperty[] = "scriv.icon.next";
constexpr char kByPathPrefix[] = "scriv.iconpath.";

QByteArray IconProperty(uint32_t handle) {
    return QByteArray(CPL_ICON_PROPERTY_PREFIX) + QByteArray::number(handle);
}

}  // namespace

uint32_t LoadIconHandle(int id, int width, int height) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return 0;
    const framework::ImageResource* resource =
        framework::FindImage(id, framework::ImageKind::Icon, width, height);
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

}  // namespace scrivlock

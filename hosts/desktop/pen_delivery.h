// The grabbed pen, delivered to the widgets of the lock window as the pointer would be: the
// widget under the pen when it goes down takes the moves and the release, in its own
// coordinates, each event with the server's time of its report. The framework's pen path
// (framework/detail/pen_path.h) then paces it and times it as in every other host.
#pragma once

#include <QPointer>
#include <QWidget>

#include "hosts/desktop/pen_grab.h"

namespace desktop {

class PenDelivery {
  public:
    // `root` is the grab window's widget; its pixels are `zoom` window pixels each.
    PenDelivery(QWidget* root, int zoom) : m_root(root), m_zoom(zoom) {}
    void Deliver(const PenEvent& pen);

  private:
    QPointer<QWidget> m_root;
    int m_zoom;
    QPointer<QWidget> m_target;  // where the pen went down
};

}  // namespace desktop

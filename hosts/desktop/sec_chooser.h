// The SEC factor beside scrivlock-setup's device screen: a number from 1 to 10, written to
// the device's parameter file as soon as it changes (its other lines kept).
#pragma once

#include <QWidget>

class QLabel;
class QSpinBox;

namespace desktop {

class SecChooser : public QWidget {
  public:
    explicit SecChooser(QWidget* parent = nullptr);

    QSpinBox* Box() const { return m_box; }

  private:
    void Chosen(int factor);

    QSpinBox* m_box = nullptr;
    QLabel* m_status = nullptr;
};

}  // namespace desktop

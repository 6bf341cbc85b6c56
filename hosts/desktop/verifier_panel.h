// The verifier switch of scrivlock-setup, beside the device screen: which verifier's verdict
// opens the lock, the designed engine or the trajectory verifier, and whether each has a
// completed enrollment. A switch to one without is refused with "enroll again". It reads the
// setting and the files again every second, so an enrollment in the setup dialog beside it,
// or scrivctl, shows at once.
#pragma once

#include <QWidget>

class QLabel;
class QRadioButton;
class QTimer;

namespace desktop {

class VerifierPanel : public QWidget {
  public:
    explicit VerifierPanel(QWidget* parent = nullptr);

    // The height the panel needs at `width`.
    int PanelHeight(int width) const;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return PanelHeight(width); }
    // Reads the setting and the enrollments and shows them.
    void Refresh();

  private:
    void Choose(bool trajectory);

    QLabel* m_title;
    QRadioButton* m_designed;
    QRadioButton* m_trajectory;
    QLabel* m_status;
    QTimer* m_timer;
    QString m_refusal;  // why the last switch was refused, shown until the next choice
};

// A desktop device the owner has not enrolled on yet starts with the trajectory verifier.
// True when it wrote the setting.
bool ChooseTrajectoryForNewDevice();

}  // namespace desktop

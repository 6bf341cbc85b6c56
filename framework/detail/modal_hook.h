// The test interface's view of the modal machinery: told when a modal dialog's loop runs.
#pragma once

namespace framework {
class CDialog;
}

namespace framework::detail {

class ModalObserver {
  public:
    virtual ~ModalObserver() = default;
    // Called from inside the dialog's own modal loop, once, after it is shown.
    virtual void ModalStarted(CDialog& dialog) = 0;
};

// Null in production: nothing watches.
ModalObserver* GetModalObserver();
void SetModalObserver(ModalObserver* observer);

}  // namespace framework::detail

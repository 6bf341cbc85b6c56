// Members reach the controls with UpdateData(false) (as OnInitDialog does) and come back from
// them with UpdateData(true) (as OnOK does).
#include "fixture.h"
#include "test_dialogs.h"

using framework::testing::Probe;

namespace {

class CExchangeDlg : public framework::CDialog {
  public:
    CExchangeDlg() : CDialog(&testdlg::kTemplate) {}

    framework::CString m_strName;
    int m_bCheck = 0;
    int m_bRadioB = 0;
    int m_nChoice = -1;
    framework::CComboBox m_combo;
    framework::CButton m_radioA;

  protected:
    void DoDataExchange(framework::CDataExchange* pDX) override {
        framework::DDX_Control(pDX, 24, m_combo);
        framework::DDX_Control(pDX, 22, m_radioA);
        framework::DDX_Text(pDX, 20, m_strName);
        framework::DDX_Check(pDX, 21, m_bCheck);
        framework::DDX_Check(pDX, 23, m_bRadioB);
        framework::DDX_CBIndex(pDX, 24, m_nChoice);
    }
};

class CMissingControlDlg : public framework::CDialog {
  public:
    CMissingControlDlg() : CDialog(&testdlg::kTemplate) {}
    framework::CString m_str;

  protected:
    void DoDataExchange(framework::CDataExchange* pDX) override {
        framework::DDX_Text(pDX, 999, m_str);
    }
};

class DataExchangeTest : public FrameworkTest {};

TEST_F(DataExchangeTest, MembersToControlsAtInit) {
    CExchangeDlg dlg;
    dlg.m_strName = u"Ada \u00e9";
    dlg.m_bCheck = 1;
    dlg.m_bRadioB = 1;
    dlg.m_nChoice = 2;
    driver.OnDialog(500, [&](Probe& p) {
        EXPECT_EQ(p.Text(20), u"Ada \u00e9");
        EXPECT_EQ(p.Check(21), 1);
        EXPECT_EQ(p.Check(23), 1);
        EXPECT_EQ(p.Check(22), 0);
        EXPECT_EQ(p.ComboSelection(24), 2);
        // The bound control objects speak for the dialog's controls.
        EXPECT_EQ(dlg.m_combo.GetSafeHwnd(), dlg.GetDlgItem(24)->GetSafeHwnd());
        EXPECT_EQ(dlg.m_combo.GetLBText(1), u"one");
        EXPECT_EQ(dlg.m_radioA.GetCheck(), 0);
        p.End(2);
    });
    EXPECT_EQ(dlg.DoModal(), 2);
    // Cancel copies nothing back.
    EXPECT_EQ(dlg.m_strName, u"Ada \u00e9");
}

TEST_F(DataExchangeTest, ControlsToMembersOnOk) {
    CExchangeDlg dlg;
    driver.OnDialog(500, [&](Probe& p) {
        EXPECT_EQ(p.Text(20), u"");
        EXPECT_TRUE(p.Type(20, u"Grace"));
        EXPECT_TRUE(p.Click(21));
        EXPECT_TRUE(p.Click(23));
        EXPECT_TRUE(p.SelectCombo(24, 1));
        EXPECT_TRUE(p.Click(1));
    });
    EXPECT_EQ(dlg.DoModal(), 1);
    EXPECT_EQ(dlg.m_strName, u"Grace");
    EXPECT_EQ(dlg.m_bCheck, 1);
    EXPECT_EQ(dlg.m_bRadioB, 1);
    EXPECT_EQ(dlg.m_nChoice, 1);
    EXPECT_EQ(driver.UnexpectedCount(), 0);
}

TEST_F(DataExchangeTest, ClearingARadioButtonByMessageWorksDespiteGrouping) {
    CExchangeDlg dlg;
    dlg.m_bRadioB = 1;
    driver.OnDialog(500, [&](Probe& p) {
        auto* b = static_cast<framework::CButton*>(p.Dialog().GetDlgItem(23));
        b->SetCheck(0);
        EXPECT_EQ(p.Check(23), 0);
        EXPECT_EQ(p.Check(22), 0);
        p.End(1);
    });
    dlg.DoModal();
}

TEST_F(DataExchangeTest, MissingControlFailsTheExchangeAndOkStaysOpen) {
    CMissingControlDlg dlg;
    driver.OnDialog(500, [&](Probe& p) {
        EXPECT_FALSE(p.Dialog().UpdateData(true));
        p.Click(1);
        EXPECT_FALSE(p.Dialog().HasEnded());
        p.End(7);
    });
    EXPECT_EQ(dlg.DoModal(), 7);
}

}  // namespace

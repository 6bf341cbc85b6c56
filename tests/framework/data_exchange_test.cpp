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
        framework::DDX_Control(pDX, testdlg::IDC_CHOICE, m_combo);
        framework::DDX_Control(pDX, testdlg::IDC_RADIO_A, m_radioA);
        framework::DDX_Text(pDX, testdlg::IDC_NAME, m_strName);
        framework::DDX_Check(pDX, testdlg::IDC_CHECK, m_bCheck);
        framework::DDX_Check(pDX, testdlg::IDC_RADIO_B, m_bRadioB);
        framework::DDX_CBIndex(pDX, testdlg::IDC_CHOICE, m_nChoice);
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
    driver.OnDialog(testdlg::IDD_TEST, [&](Probe& p) {
        EXPECT_EQ(p.Text(testdlg::IDC_NAME), u"Ada \u00e9");
        EXPECT_EQ(p.Check(testdlg::IDC_CHECK), 1);
        EXPECT_EQ(p.Check(testdlg::IDC_RADIO_B), 1);
        EXPECT_EQ(p.Check(testdlg::IDC_RADIO_A), 0);
        EXPECT_EQ(p.ComboSelection(testdlg::IDC_CHOICE), 2);
        // The bound control objects speak for the dialog's controls.
        EXPECT_EQ(dlg.m_combo.GetSafeHwnd(), dlg.GetDlgItem(testdlg::IDC_CHOICE)->GetSafeHwnd());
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
    driver.OnDialog(testdlg::IDD_TEST, [&](Probe& p) {
        EXPECT_EQ(p.Text(testdlg::IDC_NAME), u"");
        EXPECT_TRUE(p.Type(testdlg::IDC_NAME, u"Grace"));
        EXPECT_TRUE(p.Click(testdlg::IDC_CHECK));
        EXPECT_TRUE(p.Click(testdlg::IDC_RADIO_B));
        EXPECT_TRUE(p.SelectCombo(testdlg::IDC_CHOICE, 1));
        EXPECT_TRUE(p.Click(framework::IDOK));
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
    driver.OnDialog(testdlg::IDD_TEST, [&](Probe& p) {
        auto* b = static_cast<framework::CButton*>(p.Dialog().GetDlgItem(testdlg::IDC_RADIO_B));
        b->SetCheck(0);
        EXPECT_EQ(p.Check(testdlg::IDC_RADIO_B), 0);
        EXPECT_EQ(p.Check(testdlg::IDC_RADIO_A), 0);
        p.End(1);
    });
    dlg.DoModal();
}

TEST_F(DataExchangeTest, MissingControlFailsTheExchangeAndOkStaysOpen) {
    CMissingControlDlg dlg;
    driver.OnDialog(testdlg::IDD_TEST, [&](Probe& p) {
        EXPECT_FALSE(p.Dialog().UpdateData(true));
        p.Click(framework::IDOK);
        EXPECT_FALSE(p.Dialog().HasEnded());
        p.End(7);
    });
    EXPECT_EQ(dlg.DoModal(), 7);
}

}  // namespace

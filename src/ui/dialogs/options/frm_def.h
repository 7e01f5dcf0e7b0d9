#pragma once
// "Options" (frmDef): atmospheric pressure, solver limits, pressure-drop, flash and property
// methods, colours, drawing grid, case dialog, printer line width and the file association.

#include <array>
#include <cstdint>
#include <string>

#include "ui/dialogs/options/options_kit.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace nolv {

// How Load selects a combo's entry for its setting: E the equal choice ignoring case, U the
// equal choice in upper case (both leave no selection, and OK then keeps the setting, when
// none is equal), F the first choice equal after trimming, else the first choice.
enum class MatchRule { E, U, F };

// The entry Load selects; -1 for none.
int SelectFor(MatchRule rule, const QStringList& choices, const std::string& setting);

// Checks of the typed numbers; "" when the text may be stored. The settings a run reads are
// held to their declared rows (SettingDomains) as OK would store them, refused in the run's
// words: the iterations (a whole number), the tolerance, the damping (clamped to 0..1 first:
// below 0 is refused as the 0 the run would be given), the flash damping (as typed) and the
// atmospheric pressure, typed in the absolute form of the gauge unit `unit` after the input
// check of a pressure.
std::string CheckIterations(const std::string& text);
std::string CheckErrorSize(const std::string& text);
std::string CheckAtmosphere(const std::string& unit, const std::string& text);
std::string CheckDamping(const std::string& text);
std::string CheckFlashDamping(const std::string& text);

class FrmDef : public OptionsDialog {
    Q_OBJECT
  public:
    explicit FrmDef(QWidget* owner = nullptr);
    // index 0 OK, 1 "Save as Default". False (dialog open, nothing stored) when a check fails.
    bool cmdOK_Click(int index);
    void cmdCustom_Click();
    void cmdFileExt_Click();
    void lblColour_Click(int index);
    std::string PatmUnit;

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    struct ComboSetting {
        QComboBox* combo;
        MatchRule rule;
        std::string* setting;
    };
    struct CheckSetting {
        QCheckBox* box;
        int32_t* setting;
    };
    QWidget* PageGeneral();
    QWidget* PageHydraulics();
    QWidget* PageProcess();
    QWidget* PageInterface();
    QComboBox* Combo(QWidget* parent, const char* name, const QStringList& choices, MatchRule rule,
                     std::string* setting);
    QCheckBox* Check(QWidget* parent, const char* name, const QString& caption, int32_t* setting);
    void ShowColour(int index);

    QLineEdit *txtPatm, *txtIter, *txterror, *txtPumpSlope, *txtCompSlope, *txtHydrDamp;
    QLineEdit *txtXYDamp, *txtPrintWidth;
    QLabel* lblPres;
    QComboBox *cboMethodFlash, *cboGridSize;
    std::array<QLabel*, 3> lblColour{};
    std::array<int32_t, 3> colours_{};
    std::vector<ComboSetting> combos_;
    std::vector<CheckSetting> checks_;
};

}  // namespace nolv

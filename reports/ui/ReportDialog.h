#pragma once

#include "core/AppState.h"
#include "core/Clock.h"
#include "core/Messenger.h"
#include "core/report/ReportRequest.h"
#include "reports/ReportDescription.h"
#include "reports/ReportJob.h"

#include <QWidget>
#include <functional>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QToolButton;
class QRadioButton;
class QVBoxLayout;

namespace qv {

class Db;
class ReportDialogStore;

// Shows the pick-list modally for the kind in AppState::lookupKind; the
// dialog has emptied that kind's slot before and reads it afterwards.
using PickListOpener = std::function<void(QWidget* parent)>;

// The window every report of the report menu is printed from: a heading
// strip (or the caption alone), the date range, an optional code box with
// its name label and pick-list (Page Down), the point-of-sale box, the
// number-of-days box, the report's check boxes and options, and the buttons
// "พิมพ์รายงาน" (Command3) and "จบ" (Command1). It owns one connection for
// its life. The print runs the report's job (staging, then the engine) and
// ends any failure in one message "Err : <number> Desc : <description>"; the
// dialog stays open and can print again. No key but Page Down in the code
// box is handled: Esc does nothing, "จบ" closes it.
class ReportDialog : public QWidget {
    Q_OBJECT
public:
    // Throws DbError when the connection cannot be opened.
    ReportDialog(AppState& state, Messenger& messenger, ReportDialogSpec spec, std::unique_ptr<ReportJob> job,
                 const Clock& clock = Clock::system());
    ~ReportDialog() override;

    using Runner = std::function<void(const report::ReportRequest&)>;
    // What runs the engine's request (default: the report engine, which
    // shows the preview window).
    void setRunner(Runner runner) { runner_ = std::move(runner); }
    void setProgramFolder(const QString& folder) { programFolder_ = folder; }
    void setPickListOpener(PickListOpener opener) { pickList_ = std::move(opener); }

    // The frame's controls, by their names; null when the dialog has none.
    QLineEdit* dateBegBox() const { return text1_; }
    QLineEdit* dateEndBox() const { return text2_; }
    QLineEdit* codeBox() const { return codeBox_; }
    QLabel* codeNameLabel() const { return codeName_; }
    QLineEdit* stationBox() const { return station_; }
    QLineEdit* daysBox() const { return days_; }
    // Check1, Check2, ... in order (the one check box, or the framed ones).
    const QList<QCheckBox*>& checkBoxes() const { return checks_; }
    QToolButton* printButton() const { return print_; }
    QToolButton* closeButton() const { return close_; }
    ReportJob& job() const { return *job_; }

    // A report's own controls go here, between the boxes and the buttons.
    QVBoxLayout* optionsLayout() const { return options_; }
    // The check box and option buttons some reports have; made on first use.
    QCheckBox* addCheck(const QString& caption);
    QRadioButton* addOption(int number, const QString& caption);

    // The values the print hands the job; nothing, after a message, when a
    // date box does not hold a date.
    std::optional<ReportInputs> inputs();

public slots:
    void printReport();  // Command3
    void closeForm();    // Command1
    void openLookup();   // Page Down in the code box

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void showCodeName(const QString& code);
    // The progress line under the buttons: what the print does now.
    void showProgress(const QString& step);
    QLabel* nameLabel(const QString& objectName);

    AppState& state_;
    Messenger& messenger_;
    ReportDialogSpec spec_;
    std::unique_ptr<ReportJob> job_;
    const Clock& clock_;
    std::unique_ptr<Db> db_;
    std::unique_ptr<ReportDialogStore> store_;
    Runner runner_;
    QString programFolder_;
    PickListOpener pickList_;
    bool centred_ = false;
    bool printing_ = false;

    QLineEdit* text1_ = nullptr;
    QLineEdit* text2_ = nullptr;
    QLineEdit* codeBox_ = nullptr;
    QLabel* codeName_ = nullptr;
    QVBoxLayout* options_ = nullptr;
    QLineEdit* station_ = nullptr;
    QLineEdit* days_ = nullptr;
    QList<QCheckBox*> checks_;
    QGroupBox* optionGroup_ = nullptr;
    QToolButton* print_ = nullptr;
    QToolButton* close_ = nullptr;
    QLabel* progressText_ = nullptr;
    QProgressBar* progressBar_ = nullptr;
};

} // namespace qv

#pragma once

#include "core/report/Layout.h"

#include <QWidget>
#include <memory>

class QLabel;
class QPushButton;
class QScrollArea;
class QTimer;

namespace qv {
class Messenger;
}

namespace qv::report {

class ReportRenderer;

// The report's window on the screen: one page at a time, with page
// navigation and a print button that sends the whole report to the default
// printer. It shows the pages its layout run has done and lays out the rest
// (as their rows come in) a few at a time between the events of the
// program, so the first page can be read while the others are made; the
// page count and the last pages come when they are done. A print waits for
// the last page. Modeless; it deletes itself when closed, and its layout
// with it, whatever the layout is doing then.
//
// It belongs to the window that printed (`owner`): it takes its own clicks
// and keys whatever that window's modality, closes when that window goes,
// and gives that window back its focus when it closes.
class ReportPreview : public QWidget {
    Q_OBJECT
public:
    // `messenger` shows a failed print or layout; it must outlive the window
    // (none: message boxes of the window's own). Throws ReportError for a
    // picture of the pages done that cannot be loaded.
    explicit ReportPreview(std::unique_ptr<LayoutRun> layout, Messenger* messenger = nullptr,
                           QWidget* owner = nullptr);
    ~ReportPreview() override;

    const Document& document() const { return layout_->document(); }
    int currentPage() const { return page_; } // from 0
    int pageCount() const { return int(document().pages.size()); } // laid out so far
    bool layingOut() const { return !layout_->finished(); }
    void showPage(int index);

signals:
    void printFailed(const QString& message);
    // The last page is laid out (and the page count known).
    void laidOut();

public slots:
    void printReport();

public:
    // The window a print started now comes from: the active one, unless a
    // modal window it does not belong to is open, then that one; null when
    // there is none.
    static QWidget* printingWindow();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // One slice of the layout, between the program's events; the timer
    // comes back for the next.
    void layOutMore();
    void sendToPrinter();
    void layoutFailed(const QString& message);
    void showPageLabel();

    std::unique_ptr<LayoutRun> layout_;
    QTimer* layoutTimer_;
    std::unique_ptr<ReportRenderer> renderer_;
    std::unique_ptr<Messenger> ownMessenger_;
    Messenger* messenger_;
    int page_ = 0;
    bool printWhenLaidOut_ = false;
    bool ownerGone_ = false;
    QScrollArea* scroll_;
    QLabel* image_;
    QLabel* pageLabel_;
    QPushButton* first_;
    QPushButton* prev_;
    QPushButton* next_;
    QPushButton* last_;
    QPushButton* print_;
};

} // namespace qv::report

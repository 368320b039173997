#pragma once

#include "core/report/Layout.h"

#include <QWidget>
#include <memory>

class QLabel;
class QPushButton;
class QScrollArea;

namespace qv {
class Messenger;
}

namespace qv::report {

class ReportRenderer;

// The report's window on the screen: one page at a time, with page
// navigation and a print button that sends the whole report to the default
// printer. Modeless; it deletes itself when closed.
class ReportPreview : public QWidget {
    Q_OBJECT
public:
    // `messenger` shows a failed print; it must outlive the window (none:
    // message boxes of the window's own).
    ReportPreview(Document doc, Messenger* messenger = nullptr, QWidget* parent = nullptr);
    ~ReportPreview() override;

    const Document& document() const { return *doc_; }
    int currentPage() const { return page_; } // from 0
    int pageCount() const { return int(doc_->pages.size()); }
    void showPage(int index);

signals:
    void printFailed(const QString& message);

public slots:
    void printReport();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    std::unique_ptr<Document> doc_;
    std::unique_ptr<ReportRenderer> renderer_;
    std::unique_ptr<Messenger> ownMessenger_;
    Messenger* messenger_;
    int page_ = 0;
    QScrollArea* scroll_;
    QLabel* image_;
    QLabel* pageLabel_;
    QPushButton* first_;
    QPushButton* prev_;
    QPushButton* next_;
    QPushButton* last_;
};

} // namespace qv::report

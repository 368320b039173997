#pragma once

#include "core/ServerProbe.h"

#include <QDialog>
#include <functional>

class QLabel;

namespace qv {

// The small "[Checking]" window start-up shows modally: it prepares the
// workstation, then probes the database server and closes itself with the
// outcome. The user cannot close it.
class ServerProbeWindow : public QDialog {
    Q_OBJECT
public:
    // `prepare` runs once before the window is shown (the driver registration).
    ServerProbeWindow(const QString& host, int port, ServerProbe::Timing timing,
                      std::function<void()> prepare = {}, QWidget* parent = nullptr);

    // Prepares, shows the window modally until the probe ends, and returns
    // whether the server accepted the connection.
    bool run();

    bool serverFound() const { return found_; }
    ServerProbe::Outcome outcome() const { return outcome_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    void finished(ServerProbe::Outcome outcome);

    QString host_;
    int port_;
    ServerProbe::Timing timing_;
    std::function<void()> prepare_;
    ServerProbe probe_;
    bool found_ = false;
    bool done_ = false;
    bool started_ = false;
    ServerProbe::Outcome outcome_ = ServerProbe::Outcome::TimedOut;
};

} // namespace qv

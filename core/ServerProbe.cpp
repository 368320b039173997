#include "core/ServerProbe.h"

#include <QCoreApplication>
#include <QTcpSocket>

namespace qv {

ServerProbe::ServerProbe(QObject* parent) : QObject(parent), socket_(new QTcpSocket(this))
{
    // Coarse timers may fire up to 5% early; the delay and time-out are exact.
    delay_.setSingleShot(true);
    delay_.setTimerType(Qt::PreciseTimer);
    timeout_.setSingleShot(true);
    timeout_.setTimerType(Qt::PreciseTimer);
    connect(&delay_, &QTimer::timeout, this, [this] {
        timeout_.start();
        connectNow();
    });
    connect(&timeout_, &QTimer::timeout, this, [this] { finish(Outcome::TimedOut); });
    connect(socket_, &QTcpSocket::connected, this, [this] { finish(Outcome::Online); });
    connect(socket_, &QTcpSocket::errorOccurred, this, [this] { finish(Outcome::Offline); });
}

ServerProbe::~ServerProbe() = default;

void ServerProbe::start(const QString& host, int port, Timing timing)
{
    host_ = host;
    port_ = quint16(port);
    running_ = true;
    delay_.setInterval(timing.delayMs);
    timeout_.setInterval(timing.timeoutMs);
    delay_.start();
}

void ServerProbe::connectNow()
{
    socket_->abort();
    QCoreApplication::processEvents();
    if (!running_)
        return;
    socket_->connectToHost(host_, port_);
}

void ServerProbe::finish(Outcome outcome)
{
    if (!running_)
        return;
    running_ = false;
    delay_.stop();
    timeout_.stop();
    // Closing may report further socket events; they find the probe ended.
    socket_->abort();
    emit finished(outcome);
}

} // namespace qv

#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

class QTcpSocket;

namespace qv {

// Tries one TCP connection to the database server: it proves only that
// something accepts connections at host:port, it sends nothing. The connect
// starts `delayMs` after start(); the first of three outcomes ends it.
class ServerProbe : public QObject {
    Q_OBJECT
public:
    enum class Outcome {
        Online,   // the connection was accepted
        Offline,  // refused, host not resolved, or another socket error
        TimedOut, // no answer within timeoutMs of the connect
    };
    Q_ENUM(Outcome)

    struct Timing {
        int delayMs = 1000;
        int timeoutMs = 10000;
    };

    explicit ServerProbe(QObject* parent = nullptr);
    ~ServerProbe() override;

    void start(const QString& host, int port, Timing timing);
    bool isRunning() const { return running_; }

signals:
    // Emitted once per start(); the socket is closed by then.
    void finished(qv::ServerProbe::Outcome outcome);

private:
    void connectNow();
    void finish(Outcome outcome);

    QTcpSocket* socket_;
    QTimer delay_;
    QTimer timeout_;
    QString host_;
    quint16 port_ = 0;
    bool running_ = false;
};

} // namespace qv

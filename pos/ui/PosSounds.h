#pragma once

#include <QObject>
#include <QString>
#include <array>

class QSoundEffect;

namespace qv {

enum class PosSound {
    Save,   // "Save.wav": a line was added
    Error,  // "Error.wav": a refusal
    Finish, // "Finish.wav": a bill was posted
};

// The cashier screen's three sounds, from the program folder. Each file is
// looked for once, when the screen loads; a missing file is never played
// (a file added later is noticed only by the next screen).
class PosSounds : public QObject {
    Q_OBJECT
public:
    explicit PosSounds(const QString& folder, QObject* parent = nullptr);

    bool found(PosSound sound) const { return players_[index(sound)] != nullptr; }
    void play(PosSound sound);

    static QString fileName(PosSound sound);

signals:
    // A found sound was started.
    void played(qv::PosSound sound);

private:
    static size_t index(PosSound s) { return size_t(s); }
    std::array<QSoundEffect*, 3> players_{};
};

} // namespace qv

Q_DECLARE_METATYPE(qv::PosSound)

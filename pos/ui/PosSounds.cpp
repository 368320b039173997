/*
 * Plays the cashier screen's wav files: the constructor makes a player for each file it finds, and
 * play() passes silently over a slot left null.
 */
#include "pos/ui/PosSounds.h"

#include <QDir>
#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

namespace qv {

PosSounds::PosSounds(const QString& folder, QObject* parent) : QObject(parent)
{
    for (PosSound s : {PosSound::Save, PosSound::Error, PosSound::Finish}) {
        const QString path = QDir(folder).filePath(fileName(s));
        if (!QFileInfo(path).isFile())
            continue;
        auto* player = new QSoundEffect(this);
        player->setSource(QUrl::fromLocalFile(path));
        // The slot is the enum's numeric value, so the array's size must grow with PosSound.
        players_[index(s)] = player;
    }
}

void PosSounds::play(PosSound sound)
{
    QSoundEffect* player = players_[index(sound)];
    if (!player)
        return;
    player->play();
    emit played(sound);
}

QString PosSounds::fileName(PosSound sound)
{
    switch (sound) {
    case PosSound::Save:
        return QStringLiteral("Save.wav");
    case PosSound::Error:
        return QStringLiteral("Error.wav");
    case PosSound::Finish:
        // Leaves the switch for the return below, which gives every path a value.
        break;
    }
    return QStringLiteral("Finish.wav");
}

} // namespace qv

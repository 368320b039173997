// Writes the program folder's sounds and wallpaper: three short tones for the
// cashier screen (a line scanned, a refusal, a finished bill) and a calm
// picture with the program's name. Run by the build; every file is drawn
// here, nothing is copied from elsewhere.
//
//     make_media <program folder>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtEndian>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

// One note: a sine with a few soft overtones, a short attack and an
// exponential fade.
struct Note {
    double start;     // seconds
    double frequency; // Hz
    double length;    // seconds
    double volume;    // 0..1
    double decay;     // fade rate per second
    std::vector<double> overtones; // relative strength of harmonics 2, 3, ...
};

std::vector<double> render(const std::vector<Note>& notes, double total)
{
    std::vector<double> out(size_t(total * kRate), 0.0);
    for (const Note& n : notes) {
        const size_t first = size_t(n.start * kRate);
        const size_t count = size_t(n.length * kRate);
        for (size_t i = 0; i < count && first + i < out.size(); ++i) {
            const double t = double(i) / kRate;
            const double attack = std::min(1.0, t / 0.004);
            const double release = std::min(1.0, (n.length - t) / 0.01);
            const double env = attack * std::max(0.0, release) * std::exp(-n.decay * t);
            double v = std::sin(2 * kPi * n.frequency * t);
            for (size_t h = 0; h < n.overtones.size(); ++h)
                v += n.overtones[h] * std::sin(2 * kPi * n.frequency * double(h + 2) * t);
            out[first + i] += n.volume * env * v;
        }
    }
    return out;
}

bool writeWav(const QString& path, const std::vector<double>& samples)
{
    QByteArray pcm;
    pcm.reserve(int(samples.size() * 2));
    for (double s : samples) {
        const qint16 v = qint16(std::lround(std::clamp(s, -1.0, 1.0) * 32000));
        char b[2];
        qToLittleEndian(v, b);
        pcm.append(b, 2);
    }
    QByteArray h;
    auto u32 = [&h](quint32 v) { char b[4]; qToLittleEndian(v, b); h.append(b, 4); };
    auto u16 = [&h](quint16 v) { char b[2]; qToLittleEndian(v, b); h.append(b, 2); };
    h.append("RIFF");
    u32(quint32(36 + pcm.size()));
    h.append("WAVEfmt ");
    u32(16);
    u16(1);         // PCM
    u16(1);         // mono
    u32(kRate);
    u32(kRate * 2); // bytes per second
    u16(2);         // bytes per frame
    u16(16);        // bits per sample
    h.append("data");
    u32(quint32(pcm.size()));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    return f.write(h + pcm) == h.size() + pcm.size();
}

// A line scanned: one short, bright blip.
std::vector<double> saveTone()
{
    return render({{0.0, 1760.0, 0.09, 0.45, 30.0, {0.15}}}, 0.1);
}

// A refusal: two low, falling notes.
std::vector<double> errorTone()
{
    const std::vector<double> soft{0.0, 0.25, 0.0, 0.1};
    return render({{0.0, 392.0, 0.16, 0.5, 6.0, soft}, {0.17, 311.1, 0.24, 0.5, 6.0, soft}}, 0.42);
}

// A finished bill: a rising major arpeggio that rings out.
std::vector<double> finishTone()
{
    const std::vector<double> bell{0.3, 0.08};
    return render({{0.00, 523.25, 0.70, 0.22, 4.0, bell},
                   {0.11, 659.25, 0.60, 0.22, 4.0, bell},
                   {0.22, 783.99, 0.50, 0.22, 4.5, bell},
                   {0.33, 1046.50, 0.50, 0.26, 4.5, bell}},
                  0.85);
}

// The wallpaper: a teal-to-sky gradient, a few soft light circles and waves,
// and the program's name in the upper left (the main window writes the
// shop's name at the lower right).
QImage wallpaper()
{
    const QSize size(1920, 1080);
    QImage img(size, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient sky(0, 0, size.width(), size.height());
    sky.setColorAt(0.0, QColor(0x1d, 0x4b, 0x5c));
    sky.setColorAt(0.55, QColor(0x3f, 0x82, 0x96));
    sky.setColorAt(1.0, QColor(0x9c, 0xcb, 0xd6));
    p.fillRect(img.rect(), sky);

    const struct { int x, y, r, alpha; } circles[] = {
        {1500, 260, 420, 38}, {1720, 820, 300, 30}, {260, 900, 360, 26}, {980, 120, 200, 22}};
    for (const auto& c : circles) {
        QRadialGradient g(c.x, c.y, c.r);
        g.setColorAt(0.0, QColor(255, 255, 255, c.alpha));
        g.setColorAt(1.0, QColor(255, 255, 255, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(QPoint(c.x, c.y), c.r, c.r);
    }

    for (int i = 0; i < 4; ++i) {
        QPainterPath wave;
        const double base = 700 + i * 70;
        wave.moveTo(0, base);
        for (int x = 0; x <= size.width(); x += 20)
            wave.lineTo(x, base + 40 * std::sin(x / 260.0 + i * 0.9));
        p.setPen(QPen(QColor(255, 255, 255, 30 - i * 5), 3));
        p.setBrush(Qt::NoBrush);
        p.drawPath(wave);
    }

    QFont name(QStringLiteral("DejaVu Sans"));
    name.setPixelSize(120);
    name.setWeight(QFont::Light);
    name.setLetterSpacing(QFont::AbsoluteSpacing, 6);
    p.setFont(name);
    p.setPen(QColor(255, 255, 255, 215));
    p.drawText(QPoint(120, 240), QStringLiteral("Quorvane"));
    p.setPen(QPen(QColor(255, 255, 255, 150), 2));
    p.drawLine(124, 280, 720, 280);
    p.end();
    return img;
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_media <program folder>\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(dir.path()))
        return 1;
    bool ok = writeWav(dir.filePath(QStringLiteral("Save.wav")), saveTone())
        && writeWav(dir.filePath(QStringLiteral("Error.wav")), errorTone())
        && writeWav(dir.filePath(QStringLiteral("Finish.wav")), finishTone())
        && wallpaper().save(dir.filePath(QStringLiteral("Wall.jpg")), "JPG", 90);
    if (!ok)
        std::fprintf(stderr, "make_media: cannot write the files in %s\n", argv[1]);
    return ok ? 0 : 1;
}

/*
 * Writes small pictures to a temporary folder and loads them back with loadPictureResized,
 * checking the resulting size and single pixels. Solid colours make it plain which pixels come
 * from the picture and which from the background. The width and height are passed by reference and
 * also carry results back. The last argument selects between keeping the picture's shape and
 * stretching it, and a file that cannot be loaded ends in a PictureError.
 */
#include "core/ui/Picture.h"

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

using namespace qv;

// Loading a picture file scaled onto a filled image.
class TestPicture : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void ownSize();
    void fitted_data();
    void fitted();
    void stretched();
    void transparencyShowsBackground();
    void unloadable_data();
    void unloadable();

private:
    // Writes the image under the temporary folder and returns its full path. The format follows
    // from the suffix of the name, and a name used again overwrites the earlier file.
    QString save(const QString& name, const QImage& image);
    // Removed with its contents when the test object is destroyed.
    QTemporaryDir dir_;
};

void TestPicture::initTestCase()
{
    QVERIFY(dir_.isValid());
}

QString TestPicture::save(const QString& name, const QImage& image)
{
    const QString path = dir_.filePath(name);
    image.save(path);
    return path;
}

static QImage solid(int w, int h, QColor c)
{
    // A new QImage holds undefined pixels until it is filled. RGB32 has no alpha, so nothing of
    // the background can show through.
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(c);
    return image;
}

void TestPicture::ownSize()
{
    const QString path = save("own.png", solid(40, 30, Qt::red));
    // A width of -1 asks for the picture's own size. The height of 200 is then ignored too, and
    // both variables come back as 40 and 30.
    int w = -1;
    int h = 200;
    const QImage image = loadPictureResized(path, w, h, Qt::white, false);
    QCOMPARE(w, 40);
    QCOMPARE(h, 30);
    QCOMPARE(image.size(), QSize(40, 30));
}

void TestPicture::fitted_data()
{
    QTest::addColumn<QSize>("image");
    QTest::addColumn<QRect>("drawn");
    // 400 by 300 grows by 2 to 800 by 600, which leaves 200 rows, 100 above and 100 below. The
    // tall picture leaves the same at its sides, and 80 by 80 is enlarged tenfold with no band.
    QTest::newRow("wide into square") << QSize(400, 300) << QRect(0, 100, 800, 600);
    QTest::newRow("tall into square") << QSize(300, 400) << QRect(100, 0, 600, 800);
    QTest::newRow("same shape") << QSize(80, 80) << QRect(0, 0, 800, 800);
}

void TestPicture::fitted()
{
    QFETCH(QSize, image);
    QFETCH(QRect, drawn);
    // The rectangle is checked by itself first, so a wrong calculation is told apart from wrong
    // drawing.
    QCOMPARE(fittedRect(image.width(), image.height(), 800, 800), drawn);
    const QString path = save("fit.png", solid(image.width(), image.height(), Qt::red));
    int w = 800;
    int h = 800;
    const QImage out = loadPictureResized(path, w, h, QColor(0, 0, 255), true);
    QCOMPARE(out.size(), QSize(800, 800));
    QCOMPARE(QColor(out.pixel(drawn.center())), QColor(Qt::red));
    // For the wide picture this samples row 50 in the upper band and row 799 in the lower one; the
    // drawn part ends at row 699.
    if (drawn.top() > 0) {
        QCOMPARE(QColor(out.pixel(400, drawn.top() / 2)), QColor(0, 0, 255));
        QCOMPARE(QColor(out.pixel(400, 799)), QColor(0, 0, 255));
    }
    if (drawn.left() > 0)
        QCOMPARE(QColor(out.pixel(drawn.left() / 2, 400)), QColor(0, 0, 255));
    // Halves round to even: 2 by 1 into 5 by 5 draws 5 by 2.5 -> 2, top 1.5 -> 2.
    QCOMPARE(fittedRect(2, 1, 5, 5), QRect(0, 2, 5, 2));
}

void TestPicture::stretched()
{
    for (const QSize& size : {QSize(400, 300), QSize(300, 400)}) {
        const QString path = save("stretch.png", solid(size.width(), size.height(), Qt::green));
        int w = 800;
        int h = 800;
        const QImage out = loadPictureResized(path, w, h, Qt::white, false);
        QCOMPARE(out.size(), QSize(800, 800));
        // Corners are enough: a picture that kept its shape would leave white bands reaching at
        // least two of them.
        for (const QPoint& p : {QPoint(0, 0), QPoint(799, 0), QPoint(0, 799), QPoint(799, 799)})
            QCOMPARE(QColor(out.pixel(p)), QColor(Qt::green));
    }
}

void TestPicture::transparencyShowsBackground()
{
    QImage image(20, 20, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // The painter is a temporary and ends with this statement, so the drawing is finished before
    // the image is saved. The left 10 columns are black, the right 10 stay transparent.
    QPainter(&image).fillRect(0, 0, 10, 20, Qt::black);
    const QString path = save("alpha.png", image);
    int w = 20;
    int h = 20;
    const QImage out = loadPictureResized(path, w, h, QColor(255, 255, 0), false);
    // Column 2 lies in the black half and column 17 in the transparent one, both clear of the edge
    // at 10.
    QCOMPARE(QColor(out.pixel(2, 10)), QColor(Qt::black));
    QCOMPARE(QColor(out.pixel(17, 10)), QColor(255, 255, 0));
}

void TestPicture::unloadable_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no file
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("not a picture") << QByteArray("this is no picture");
    // The length is given because the data contains a zero byte, at which a plain C string would
    // end.
    QTest::newRow("cut jpeg header") << QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10);
}

void TestPicture::unloadable()
{
    QFETCH(QByteArray, content);
    const QString path = dir_.filePath("bad.jpg");
    // The rows share one path, so the file of an earlier row has to go or the missing case would
    // find it.
    QFile::remove(path);
    if (!content.isEmpty()) {
        // The file object's scope ends before the load, which closes the file and flushes its
        // content.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    int w = 10;
    int h = 10;
    try {
        loadPictureResized(path, w, h, Qt::white, false);
        // Reached only if the load returned without throwing; QFAIL records the failure and leaves
        // the function.
        QFAIL("no error");
    } catch (const PictureError& e) {
        QCOMPARE(QString::fromStdString(e.what()), "Error loading picture " + path);
    }
}

QTEST_MAIN(TestPicture)
#include "tst_picture.moc"

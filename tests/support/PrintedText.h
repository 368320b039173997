#pragma once

#include <QString>

namespace qv::test {

// The text of a PDF file, as pdftotext reads it (layout kept).
QString pdfText(const QString& pdfPath);

// Text reduced to what survives a PDF's text extraction: the Thai fonts
// draw tone marks and upper and lower vowels with positioned variant glyphs
// that come back as private-use code points (U+F700..U+F71A), and sara am
// comes back split. The skeleton drops the marks (variants included), makes
// sara am sara aa and drops blanks, so "ร้าน น้ำปลา" and what pdftotext
// gives for it compare equal.
QString thaiSkeleton(const QString& text);
// Whether `haystack` holds `needle`, compared by their skeletons.
bool containsThai(const QString& haystack, const QString& needle);

// The test printer of the private print scheduler (a raw queue) writes each
// job, as the program sent it, to one file. clearPrinted() removes it;
// printedText() waits until the queue is empty and gives the job's text, or
// an empty text when nothing was printed within the time.
QString printedFile();
void clearPrinted();
QString printedText(int timeoutMs = 20000);
// True when the print queue holds no job and no job file was written. A
// print has handed its job to the scheduler by the time it returns, so this
// holds at once after one that printed nothing.
bool nothingPrinted();

} // namespace qv::test

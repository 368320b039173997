#pragma once

#include <QString>
#include <QStringList>

namespace qv::report {

enum class Destination {
    Preview = 0, // a window on the screen
    Printer = 1, // the default printer
    PdfFile = 2, // a PDF file (pdfPath)
};

// What a print hands the report engine: the engine reads the values standing
// when it runs, whatever order the caller set them in.
struct ReportRequest {
    Destination destination = Destination::Preview;
    int windowState = 2; // preview: 2 maximised, 0 normal
    QString windowTitle;
    int windowLeft = 0;
    int windowTop = 0;
    QString connect;        // "DSN=QVNRep;UID=...;PWD=...;DATABASE=...;SERVER=...;PORT=...;"
    QStringList formulas;   // by index from 0; an empty text sets nothing
    QString reportFileName; // the template's full path
    QString sqlQuery;       // one SELECT; its column names are those the template uses
    QString pdfPath;        // for Destination::PdfFile

    // Sets the formula slot `index`, keeping the others.
    void setFormula(int index, const QString& text)
    {
        while (formulas.size() <= index)
            formulas << QString();
        formulas[index] = text;
    }
};

// Prints go to the preview when the marker file "qvn.txt" is in the program
// folder, else to the printer.
Destination destinationByMarker(const QString& programFolder);

} // namespace qv::report

#include "core/AppState.h"
#include "core/ConnectionString.h"
#include "core/Settings.h"
#include "core/db/Db.h"
#include "core/ui/BoxMessenger.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    qv::AppState state;
    const qv::ProgramSettings settings = qv::readSettings();
    state.connectionString = qv::buildConnectionString(settings.database);
    qv::BoxMessenger messenger;
    try {
        auto db = qv::Db::open(state.connectionString);
    } catch (const qv::DbError& e) {
        messenger.critical(QStringLiteral("Quorvane"), e.userMessage());
        return 1;
    }
    return 0;
}

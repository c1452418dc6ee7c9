/*
 * Loads the MySQL client shared library at run time on the first call to load(), trying a fixed
 * list of file names in order, and resolves the entry points the program calls into a table of
 * function pointers. The outcome of that first attempt is kept in file-scope state, so later calls
 * repeat it without retrying, and get() hands out the same table.
 */
#include "db/mysqlapi.h"

#include <QLibrary>
#include <QStringList>

namespace qv::db {

namespace {
MySqlApi g_api;
bool g_tried = false;
bool g_loaded = false;
QString g_error;

// Records the symbol's name in missing when it is absent, so one pass reports every missing
// function instead of stopping at the first.
template <typename F>
bool resolve(QLibrary &lib, const char *name, F &target, QStringList &missing)
{
    target = reinterpret_cast<F>(lib.resolve(name));
    if (!target)
        missing << QString::fromLatin1(name);
    return target != nullptr;
}
} // namespace

bool MySqlApi::load(QString *whyNot)
{
    if (!g_tried) {
        g_tried = true;
        // Static, so the library stays loaded for the process and the resolved pointers stay
        // usable.
        static QLibrary lib;
        const char *names[] = {"libmariadb.so.3", "libmariadb.so", "libmysqlclient.so.21"};
        QStringList tried;
        bool opened = false;
        // The first name that loads wins; each failure's error text is kept for the message when
        // none loads.
        for (const char *name : names) {
            lib.setFileName(QString::fromLatin1(name));
            if (lib.load()) {
                opened = true;
                break;
            }
            tried << lib.errorString();
        }
        if (!opened) {
            g_error = QStringLiteral("Не найдена клиентская библиотека MySQL (libmariadb.so.3, libmariadb.so, "
                                     "libmysqlclient.so.21).\n")
                      + tried.join(QLatin1Char('\n'));
        } else {
            QStringList missing;
            // Fills a local table and copies it to g_api only when nothing is missing, so a
            // partial table is never published.
            MySqlApi a;
            resolve(lib, "mysql_init", a.init, missing);
            resolve(lib, "mysql_options", a.options, missing);
            resolve(lib, "mysql_real_connect", a.real_connect, missing);
            resolve(lib, "mysql_select_db", a.select_db, missing);
            resolve(lib, "mysql_real_query", a.real_query, missing);
            resolve(lib, "mysql_use_result", a.use_result, missing);
            resolve(lib, "mysql_fetch_row", a.fetch_row, missing);
            resolve(lib, "mysql_fetch_lengths", a.fetch_lengths, missing);
            resolve(lib, "mysql_fetch_field", a.fetch_field, missing);
            resolve(lib, "mysql_num_fields", a.num_fields, missing);
            resolve(lib, "mysql_free_result", a.free_result, missing);
            resolve(lib, "mysql_error", a.error, missing);
            resolve(lib, "mysql_errno", a.errno_, missing);
            resolve(lib, "mysql_real_escape_string", a.real_escape_string, missing);
            resolve(lib, "mysql_insert_id", a.insert_id, missing);
            resolve(lib, "mysql_affected_rows", a.affected_rows, missing);
            resolve(lib, "mysql_close", a.close, missing);
            resolve(lib, "mysql_ping", a.ping, missing);
            // These two are optional: they are not added to missing and may stay null.
            a.get_socket = reinterpret_cast<decltype(a.get_socket)>(lib.resolve("mysql_get_socket"));
            a.get_infov = reinterpret_cast<decltype(a.get_infov)>(lib.resolve("mariadb_get_infov"));
            if (missing.isEmpty()) {
                g_api = a;
                g_loaded = true;
            } else {
                g_error = QStringLiteral("В клиентской библиотеке MySQL нет функций: ") + missing.join(QStringLiteral(", "));
            }
        }
    }
    // On a later call after a failure, the first attempt's message is given again.
    if (!g_loaded && whyNot)
        *whyNot = g_error;
    return g_loaded;
}

bool MySqlApi::isLoaded() { return g_loaded; }

const MySqlApi &MySqlApi::get() { return g_api; }

} // namespace qv::db

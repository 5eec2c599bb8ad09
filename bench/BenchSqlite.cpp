/*
 * Wraps the SQLite C API for the bench. SqliteTable opens a private in-memory database, creates
 * table t and inserts every row inside one transaction. SqliteStatement prepares a query on a
 * table's Db(), binds parameters, steps through rows and reads integers. Each failing SQLite call
 * is turned into a std::runtime_error carrying SQLite's error text. CollectIds drains a statement
 * into an Answer, and LikePrefixPattern builds a prefix pattern escaped with backslashes; SQLite
 * honours those only where the query names the escape character.
 */
#include "bench/BenchSqlite.h"

#include <sqlite3.h>
#include <stdexcept>
#include <string>

namespace Bench {

namespace {

// Always throws, so callers can treat a failed call as an exit. The text pairs the step name with
// sqlite3_errmsg, which reports the most recent error on db.
[[noreturn]] void Fail(sqlite3* db, const char* what)
{
    throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
}

} // namespace

SqliteStatement::SqliteStatement(sqlite3* db, const char* sql) : FDb(db)
{
    // A length of -1 makes SQLite read sql up to its terminating NUL. A throw here means the
    // destructor does not run for this object.
    if (sqlite3_prepare_v2(db, sql, -1, &FStatement, nullptr) != SQLITE_OK)
        Fail(db, "prepare");
}

SqliteStatement::~SqliteStatement()
{
    // Finalizing a null statement is a no-op in SQLite.
    sqlite3_finalize(FStatement);
}

void SqliteStatement::Bind(int index, double value)
{
    if (sqlite3_bind_double(FStatement, index, value) != SQLITE_OK)
        Fail(FDb, "bind");
}

void SqliteStatement::Bind(int index, const QString& value)
{
    // SQLite takes the text as UTF-8 bytes with an explicit length, so no NUL terminator is
    // needed.
    const QByteArray utf8 = value.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once, so the local utf8 buffer may go away
    // when this method returns.
    if (sqlite3_bind_text(FStatement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        Fail(FDb, "bind");
}

bool SqliteStatement::Step()
{
    // Returns false once, at SQLITE_DONE. Any other code, such as busy or a constraint error,
    // throws rather than being taken as the end.
    const int rc = sqlite3_step(FStatement);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        Fail(FDb, "step");
    return false;
}

long long SqliteStatement::Integer(int column) const
{
    // Columns count from 0, unlike the 1-based Bind indexes. The value is only meaningful after
    // Step returned true.
    return sqlite3_column_int64(FStatement, column);
}

SqliteTable::SqliteTable(const RowSource& source)
{
    Fill(source.Count(), [&source](int i) { return source.At(i); });
}

SqliteTable::SqliteTable(const std::vector<Row>& rows)
{
    Fill(int(rows.size()), [&rows](int i) { return rows[std::size_t(i)]; });
}

void SqliteTable::Fill(int count, const std::function<Row(int)>& rowAt)
{
    // The name :memory: gives each SqliteTable its own database, which disappears at
    // sqlite3_close.
    if (sqlite3_open(":memory:", &FDb) != SQLITE_OK)
        Fail(FDb, "open");
    Execute("CREATE TABLE t(Id INTEGER PRIMARY KEY, Name TEXT, Amount REAL, Date TEXT, "
            "Quantity INTEGER, Code TEXT)");
    // All inserts share one transaction; without BEGIN, each INSERT would commit on its own and
    // loading would be much slower.
    Execute("BEGIN");
    {
        sqlite3_stmt* insert = nullptr;
        // One prepared INSERT is reused for every row: bound, stepped, then reset.
        if (sqlite3_prepare_v2(FDb, "INSERT INTO t VALUES(?1, ?2, ?3, ?4, ?5, ?6)", -1, &insert, nullptr) != SQLITE_OK)
            Fail(FDb, "prepare");
        for (int i = 0; i < count; ++i) {
            const Row row = rowAt(i);
            const QByteArray name = row.Name.toUtf8();
            // Dates are stored as ISO text, so SQL compares and sorts them as strings.
            const QByteArray date = row.Date.toString(Qt::ISODate).toLatin1();
            const QByteArray code = row.Code.toUtf8();
            sqlite3_bind_int(insert, 1, row.Id);
            sqlite3_bind_text(insert, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            sqlite3_bind_double(insert, 3, row.Amount);
            sqlite3_bind_text(insert, 4, date.constData(), int(date.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(insert, 5, row.Quantity);
            sqlite3_bind_text(insert, 6, code.constData(), int(code.size()), SQLITE_TRANSIENT);
            // The statement is finalized before throwing so it is not left allocated.
            if (sqlite3_step(insert) != SQLITE_DONE) {
                sqlite3_finalize(insert);
                Fail(FDb, "insert");
            }
            // Reset rewinds the statement for the next row; all six parameters are bound again on
            // the next pass.
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
    }
    Execute("COMMIT");
}

SqliteTable::~SqliteTable()
{
    // Statements built on Db() must be finalized first, or sqlite3_close returns SQLITE_BUSY and
    // leaves the database open.
    sqlite3_close(FDb);
}

void SqliteTable::Execute(const char* sql)
{
    char* message = nullptr;
    // On error, sqlite3_exec allocates message, which must be released with sqlite3_free. It may
    // also leave message null, hence the "?" fallback.
    if (sqlite3_exec(FDb, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string text = message ? message : "?";
        sqlite3_free(message);
        throw std::runtime_error(std::string(sql) + ": " + text);
    }
}

Answer CollectIds(SqliteStatement& statement)
{
    Answer ids;
    // Step throws on an error, so a partial list is never returned.
    while (statement.Step())
        ids.push_back(statement.Integer(0));
    return ids;
}

QString LikePrefixPattern(const QString& text)
{
    QString pattern;
    // Escapes each %, _ and backslash so they match literally. For example, 50%_off becomes
    // 50\%\_off%.
    for (QChar c : text) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            pattern += QLatin1Char('\\');
        pattern += c;
    }
    // The single unescaped trailing % matches any rest, which makes this a starts-with match.
    return pattern + QLatin1Char('%');
}

} // namespace Bench

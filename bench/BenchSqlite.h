#pragma once
// SQLite in-memory tables holding the bench rows, and a small statement wrapper.

#include "bench/BenchRows.h"
#include "bench/BenchTask.h"

#include <QString>
#include <functional>

struct sqlite3;
struct sqlite3_stmt;

namespace Bench {

class SqliteStatement
{
public:
    SqliteStatement(sqlite3* db, const char* sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    void Bind(int index, double value);
    void Bind(int index, const QString& value);
    bool Step();                                 // true while a row is there
    long long Integer(int column) const;

private:
    sqlite3* FDb;
    sqlite3_stmt* FStatement = nullptr;
};

// Table t(Id INTEGER PRIMARY KEY, Name, Amount, Date, Quantity, Code) in memory.
class SqliteTable
{
public:
    explicit SqliteTable(const RowSource& source);
    explicit SqliteTable(const std::vector<Row>& rows);
    ~SqliteTable();
    SqliteTable(const SqliteTable&) = delete;
    SqliteTable& operator=(const SqliteTable&) = delete;

    sqlite3* Db() const { return FDb; }
    void Execute(const char* sql);

private:
    void Fill(int count, const std::function<Row(int)>& rowAt);

    sqlite3* FDb = nullptr;
};

// Every id a statement yields in its first column, in order.
Answer CollectIds(SqliteStatement& statement);

// A LIKE pattern for "starts with text", with % and _ escaped by a backslash.
QString LikePrefixPattern(const QString& text);

} // namespace Bench

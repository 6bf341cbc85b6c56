#include "platform/registry.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <initializer_list>
#include <thread>

#include "platform/device_files.h"
#include "platform/device_root.h"
#include "platform/utf16.h"

namespace platform {

struct RegKey {
    sqlite3* db = nullptr;
    sqlite3_int64 id = 0;
};

namespace {

constexpr int kApplicationId = 0x5343524B;  // "SCRK": this file is a device registry
constexpr int kSchemaVersion = 1;
constexpr size_t kMaxPathChars = 512;
constexpr size_t kMaxNameChars = 255;

thread_local std::string lastError;
thread_local uint32_t busyTimeoutMs = kRegBusyTimeoutMs;

RegStatus storeError(const std::string& what, sqlite3* db = nullptr) {
    lastError = what;
    if (db) lastError += std::string(": ") + sqlite3_errmsg(db);
    return RegStatus::StoreError;
}

RegStatus badArgument(const std::string& what) {
    lastError = what;
    return RegStatus::BadArgument;
}

class Statement {
  public:
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) stmt_ = nullptr;
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return stmt_ != nullptr; }
    sqlite3_stmt* get() const { return stmt_; }
    void bindInt(int index, sqlite3_int64 value) { sqlite3_bind_int64(stmt_, index, value); }
    void bindText(int index, const std::string& text) {
        sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
    }
    void bindBlob(int index, const void* data, uint32_t size) {
        // A zero-length blob still has to be a blob, not NULL.
        if (size == 0)
            sqlite3_bind_zeroblob(stmt_, index, 0);
        else
            sqlite3_bind_blob(stmt_, index, data, static_cast<int>(size), SQLITE_TRANSIENT);
    }
    int step() { return sqlite3_step(stmt_); }

  private:
    sqlite3_stmt* stmt_ = nullptr;
};

bool exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

int pragmaInt(sqlite3* db, const char* sql, bool& ok) {
    Statement st(db, sql);
    ok = st.ok() && st.step() == SQLITE_ROW;
    return ok ? sqlite3_column_int(st.get(), 0) : 0;
}

// A row whose columns do not have the types the schema gives them comes from a store that was
// made or changed by something else: damaged, whatever SQLite thinks of it.
bool columnsAre(sqlite3_stmt* st, std::initializer_list<int> types) {
    int column = 0;
    for (int type : types)
        if (sqlite3_column_type(st, column++) != type) return false;
    return true;
}

constexpr char kDamagedRow[] = "registry store damaged (a row of the wrong shape); left as it is";

// Rolls back an open transaction unless committed.
class Transaction {
  public:
    explicit Transaction(sqlite3* db) : db_(db) { open_ = exec(db, "BEGIN IMMEDIATE"); }
    ~Transaction() {
        if (open_) exec(db_, "ROLLBACK");
    }
    bool begun() const { return open_; }
    bool commit() {
        open_ = !exec(db_, "COMMIT");
        return !open_;
    }

  private:
    sqlite3* db_;
    bool open_;
};

RegStatus createSchema(sqlite3* db, const std::string& file) {
    Transaction tx(db);
    if (!tx.begun()) return storeError("cannot lock registry store " + file, db);
    bool ok = false;
    const int appId = pragmaInt(db, "PRAGMA application_id", ok);
    if (!ok) return storeError("cannot read registry store " + file, db);
    if (appId == kApplicationId) return RegStatus::Ok;  // another process was first
    const int tables = pragmaInt(db, "SELECT count(*) FROM sqlite_master", ok);
    if (!ok) return storeError("cannot read registry store " + file, db);
    if (appId != 0 || tables != 0)
        return storeError("registry store " + file + " is not a device registry; left as it is");
    // Only our own constants go into this text.
    const std::string schema =
        "CREATE TABLE reg_keys(id INTEGER PRIMARY KEY, root INTEGER NOT NULL,"
        " path TEXT NOT NULL, folded TEXT NOT NULL, UNIQUE(root, folded));"
        "CREATE TABLE reg_values(key_id INTEGER NOT NULL REFERENCES reg_keys(id),"
        " name TEXT NOT NULL, folded TEXT NOT NULL, type INTEGER NOT NULL,"
        " data BLOB NOT NULL, PRIMARY KEY(key_id, folded)) WITHOUT ROWID;"
        "INSERT INTO reg_keys(root, path, folded) VALUES (1, '', ''), (2, '', '');"
        "PRAGMA user_version = " +
        std::to_string(kSchemaVersion) +
        "; PRAGMA application_id = " + std::to_string(kApplicationId) + ";";
    const bool created = exec(db, schema.c_str()) && tx.commit();
    if (!created) return storeError("cannot initialise registry store " + file, db);
    return RegStatus::Ok;
}

enum class WalMode { On, Busy, Refused };

// A fresh store's first switch to WAL takes an exclusive lock, and SQLite answers "busy" at
// once, without its busy handler, while another process makes the same switch. Retried here,
// within the same bound as every other wait for the store.
WalMode enterWalMode(sqlite3* db) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(busyTimeoutMs);
    for (;;) {
        int rc = SQLITE_ERROR;
        bool wal = false;
        {
            Statement pragma(db, "PRAGMA journal_mode=WAL");
            if (pragma.ok()) rc = pragma.step();
            wal =
                rc == SQLITE_ROW &&
                sqlite3_stricmp(reinterpret_cast<const char*>(sqlite3_column_text(pragma.get(), 0)),
                                "wal") == 0;
        }
        if (wal) return WalMode::On;
        if ((rc & 0xff) != SQLITE_BUSY && (rc & 0xff) != SQLITE_LOCKED) return WalMode::Refused;
        if (std::chrono::steady_clock::now() >= end) return WalMode::Busy;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// One connection per open key: nothing is shared between calls or across fork().
RegStatus openStore(sqlite3** out) {
    std::string why;
    const std::string root = EnsureDeviceRoot(&why);
    if (root.empty()) return storeError("no registry store: " + why);
    const std::string file = DeviceFile(root, kRegistryStoreName);

    // Created owner-only before SQLite sees it; SQLite gives its WAL files the same mode.
    const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return storeError("cannot open registry store " + file + ": " + strerror(errno));
    struct stat st {};
    if (fstat(fd, &st) == 0 && (st.st_mode & 077) != 0) fchmod(fd, 0600);
    close(fd);

    sqlite3* db = nullptr;
    const int rc =
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (rc != SQLITE_OK) {
        RegStatus s = storeError("cannot open registry store " + file, db);
        sqlite3_close(db);
        return s;
    }
    sqlite3_busy_timeout(db, static_cast<int>(busyTimeoutMs));
    sqlite3_extended_result_codes(db, 1);

    const WalMode mode = enterWalMode(db);
    if (mode == WalMode::Busy) {
        RegStatus s = storeError("registry store " + file + " is busy", db);
        sqlite3_close(db);
        return s;
    }
    bool ok = mode == WalMode::On;
    if (!ok || !exec(db, "PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON")) {
        RegStatus s = storeError("registry store " + file + " is unreadable or damaged", db);
        sqlite3_close(db);
        return s;
    }
    const int appId = pragmaInt(db, "PRAGMA application_id", ok);
    if (!ok || appId != kApplicationId) {
        RegStatus s = ok ? createSchema(db, file)
                         : storeError("registry store " + file + " is unreadable", db);
        if (s != RegStatus::Ok) {
            sqlite3_close(db);
            return s;
        }
    }
    *out = db;
    return RegStatus::Ok;
}

bool validRoot(RegRoot root) {
    return root == RegRoot::CurrentUser || root == RegRoot::LocalMachine;
}

// Splits "A\B\C" into its prefixes "A", "A\B", "A\B\C"; empty components are refused.
bool keyPrefixes(std::u16string_view path, std::vector<std::u16string>& prefixes) {
    prefixes.clear();
    if (path.empty()) return true;
    if (path.size() > kMaxPathChars) return false;
    size_t start = 0;
    for (;;) {
        size_t end = path.find(u'\\', start);
        if (end == std::u16string_view::npos) end = path.size();
        if (end == start) return false;
        for (size_t i = start; i < end; ++i)
            if (path[i] == u'\0') return false;
        prefixes.emplace_back(path.substr(0, end));
        if (end == path.size()) return true;
        start = end + 1;
    }
}

bool validName(std::u16string_view name) {
    return name.size() <= kMaxNameChars && name.find(u'\0') == std::u16string_view::npos;
}

RegStatus findKey(sqlite3* db, RegRoot root, std::u16string_view path, sqlite3_int64& id) {
    Statement st(db, "SELECT id FROM reg_keys WHERE root = ?1 AND folded = ?2");
    if (!st.ok()) return storeError("registry store unreadable or damaged", db);
    st.bindInt(1, static_cast<sqlite3_int64>(root));
    st.bindText(2, ToUtf8(AsciiLower(path)));
    const int rc = st.step();
    if (rc == SQLITE_ROW) {
        if (!columnsAre(st.get(), {SQLITE_INTEGER})) return storeError(kDamagedRow);
        id = sqlite3_column_int64(st.get(), 0);
        return RegStatus::Ok;
    }
    if (rc == SQLITE_DONE) return RegStatus::NotFound;
    return storeError("registry store unreadable or damaged", db);
}

RegStatus openKey(RegRoot root, std::u16string_view path, bool create, RegKey** key) {
    if (!key) return badArgument("no place for the key handle");
    *key = nullptr;
    std::vector<std::u16string> prefixes;
    if (!validRoot(root)) return badArgument("unknown registry root");
    if (!keyPrefixes(path, prefixes)) return badArgument("malformed key path " + ToUtf8(path));

    sqlite3* db = nullptr;
    RegStatus s = openStore(&db);
    if (s != RegStatus::Ok) return s;
    sqlite3_int64 id = 0;
    if (create) {
        Transaction tx(db);
        if (!tx.begun()) {
            s = storeError("cannot lock registry store", db);
        } else {
            Statement ins(db,
                          "INSERT INTO reg_keys(root, path, folded) VALUES (?1, ?2, ?3)"
                          " ON CONFLICT(root, folded) DO NOTHING");
            for (const auto& prefix : prefixes) {
                if (!ins.ok()) break;
                sqlite3_reset(ins.get());
                ins.bindInt(1, static_cast<sqlite3_int64>(root));
                ins.bindText(2, ToUtf8(prefix));
                ins.bindText(3, ToUtf8(AsciiLower(prefix)));
                if (ins.step() != SQLITE_DONE) {
                    s = storeError("cannot create key " + ToUtf8(path), db);
                    break;
                }
            }
            if (!ins.ok()) s = storeError("registry store unreadable or damaged", db);
            if (s == RegStatus::Ok) s = findKey(db, root, path, id);
            if (s == RegStatus::Ok && !tx.commit())
                s = storeError("cannot create key " + ToUtf8(path), db);
        }
    } else {
        s = findKey(db, root, path, id);
    }
    if (s != RegStatus::Ok) {
        sqlite3_close(db);
        return s;
    }
    *key = new RegKey{db, id};
    return RegStatus::Ok;
}

}  // namespace

RegStatus RegOpenKey(RegRoot root, std::u16string_view path, RegKey** key) {
    return openKey(root, path, false, key);
}

RegStatus RegCreateKey(RegRoot root, std::u16string_view path, RegKey** key) {
    return openKey(root, path, true, key);
}

void RegCloseKey(RegKey* key) {
    if (!key) return;
    sqlite3_close(key->db);
    delete key;
}

RegStatus RegQueryValueInfo(RegKey* key, std::u16string_view name, uint32_t* type, uint32_t* size) {
    if (!key) return badArgument("no key");
    if (!validName(name)) return badArgument("malformed value name");
    Statement st(key->db,
                 "SELECT type, CASE typeof(data) WHEN 'blob' THEN length(data) END FROM reg_values"
                 " WHERE key_id = ?1 AND folded = ?2");
    if (!st.ok()) return storeError("registry store unreadable or damaged", key->db);
    st.bindInt(1, key->id);
    st.bindText(2, ToUtf8(AsciiLower(name)));
    const int rc = st.step();
    if (rc == SQLITE_DONE) return RegStatus::NotFound;
    if (rc != SQLITE_ROW) return storeError("registry store unreadable or damaged", key->db);
    if (!columnsAre(st.get(), {SQLITE_INTEGER, SQLITE_INTEGER})) return storeError(kDamagedRow);
    if (type) *type = static_cast<uint32_t>(sqlite3_column_int64(st.get(), 0));
    if (size) *size = static_cast<uint32_t>(sqlite3_column_int64(st.get(), 1));
    return RegStatus::Ok;
}

RegStatus RegReadValue(RegKey* key, std::u16string_view name, uint32_t* type, void* data,
                       uint32_t* size) {
    if (!key || !size) return badArgument("no key or size");
    if (!validName(name)) return badArgument("malformed value name");
    Statement st(key->db, "SELECT type, data FROM reg_values WHERE key_id = ?1 AND folded = ?2");
    if (!st.ok()) return storeError("registry store unreadable or damaged", key->db);
    st.bindInt(1, key->id);
    st.bindText(2, ToUtf8(AsciiLower(name)));
    const int rc = st.step();
    if (rc == SQLITE_DONE) return RegStatus::NotFound;
    if (rc != SQLITE_ROW) return storeError("registry store unreadable or damaged", key->db);
    if (!columnsAre(st.get(), {SQLITE_INTEGER, SQLITE_BLOB})) return storeError(kDamagedRow);
    const void* blob = sqlite3_column_blob(st.get(), 1);
    const auto length = static_cast<uint32_t>(sqlite3_column_bytes(st.get(), 1));
    if (type) *type = static_cast<uint32_t>(sqlite3_column_int64(st.get(), 0));
    if (!data) {  // a size query
        *size = length;
        return RegStatus::Ok;
    }
    if (*size < length) {
        *size = length;
        return RegStatus::MoreData;
    }
    if (length) std::memcpy(data, blob, length);
    *size = length;
    return RegStatus::Ok;
}

RegStatus RegWriteValue(RegKey* key, std::u16string_view name, uint32_t type, const void* data,
                        uint32_t size) {
    if (!key) return badArgument("no key");
    if (!validName(name)) return badArgument("malformed value name");
    if (type != kRegString && type != kRegBinary && type != kRegDword)
        return badArgument("unknown value type " + std::to_string(type));
    if (size > kRegMaxValueSize) return badArgument("value too large");
    if (size && !data) return badArgument("no data");
    Statement st(key->db,
                 "INSERT INTO reg_values(key_id, name, folded, type, data)"
                 " VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT(key_id, folded) DO UPDATE SET"
                 " type = excluded.type, data = excluded.data");
    if (!st.ok()) return storeError("registry store unreadable or damaged", key->db);
    st.bindInt(1, key->id);
    st.bindText(2, ToUtf8(name));
    st.bindText(3, ToUtf8(AsciiLower(name)));
    st.bindInt(4, type);
    st.bindBlob(5, data, size);
    const int rc = st.step();
    if (rc == SQLITE_DONE) return RegStatus::Ok;
    if (rc == SQLITE_CONSTRAINT_FOREIGNKEY) return RegStatus::NotFound;  // key erased meanwhile
    return storeError("cannot write value " + ToUtf8(name), key->db);
}

RegStatus RegDeleteValue(RegKey* key, std::u16string_view name) {
    if (!key) return badArgument("no key");
    if (!validName(name)) return badArgument("malformed value name");
    Statement st(key->db, "DELETE FROM reg_values WHERE key_id = ?1 AND folded = ?2");
    if (!st.ok()) return storeError("registry store unreadable or damaged", key->db);
    st.bindInt(1, key->id);
    st.bindText(2, ToUtf8(AsciiLower(name)));
    if (st.step() != SQLITE_DONE) return storeError("cannot delete value " + ToUtf8(name), key->db);
    return sqlite3_changes(key->db) > 0 ? RegStatus::Ok : RegStatus::NotFound;
}

RegStatus RegIncrementByte(RegKey* key, std::u16string_view name) {
    if (!key) return badArgument("no key");
    if (!validName(name)) return badArgument("malformed value name");
    Transaction tx(key->db);
    if (!tx.begun()) return storeError("cannot lock registry store", key->db);
    uint8_t value = 0;
    {
        Statement st(key->db, "SELECT data FROM reg_values WHERE key_id = ?1 AND folded = ?2");
        if (!st.ok()) return storeError("registry store unreadable or damaged", key->db);
        st.bindInt(1, key->id);
        st.bindText(2, ToUtf8(AsciiLower(name)));
        const int rc = st.step();
        if (rc == SQLITE_ROW) {
            if (sqlite3_column_type(st.get(), 0) != SQLITE_BLOB)
                return storeError("registry store damaged: value data is not a blob");
            if (sqlite3_column_bytes(st.get(), 0) == 1)
                value = *static_cast<const uint8_t*>(sqlite3_column_blob(st.get(), 0));
        } else if (rc != SQLITE_DONE) {
            return storeError("registry store unreadable or damaged", key->db);
        }
    }
    if (value < 0xFF) ++value;
    const RegStatus written = RegWriteValue(key, name, kRegBinary, &value, 1);
    if (written != RegStatus::Ok) return written;
    return tx.commit() ? RegStatus::Ok : storeError("cannot write value " + ToUtf8(name), key->db);
}

RegStatus RegListValues(std::vector<RegEntry>& entries) {
    sqlite3* db = nullptr;
    RegStatus s = openStore(&db);
    if (s != RegStatus::Ok) return s;
    std::vector<RegEntry> out;
    {
        Statement st(db,
                     "SELECT k.root, k.path, v.name, v.type, v.data FROM reg_values v"
                     " JOIN reg_keys k ON k.id = v.key_id ORDER BY k.root, k.folded, v.folded");
        int rc = st.ok() ? SQLITE_ROW : SQLITE_ERROR;
        while (st.ok() && (rc = st.step()) == SQLITE_ROW) {
            if (!columnsAre(st.get(), {SQLITE_INTEGER, SQLITE_TEXT, SQLITE_TEXT, SQLITE_INTEGER,
                                       SQLITE_BLOB})) {
                rc = SQLITE_DONE;
                s = storeError(kDamagedRow);
                break;
            }
            RegEntry e;
            e.root = static_cast<RegRoot>(sqlite3_column_int(st.get(), 0));
            e.path = FromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 1)));
            e.name = FromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 2)));
            e.type = static_cast<uint32_t>(sqlite3_column_int64(st.get(), 3));
            const auto* blob = static_cast<const uint8_t*>(sqlite3_column_blob(st.get(), 4));
            e.data.assign(blob, blob + sqlite3_column_bytes(st.get(), 4));
            out.push_back(std::move(e));
        }
        if (rc != SQLITE_DONE) s = storeError("registry store unreadable or damaged", db);
    }
    sqlite3_close(db);
    if (s == RegStatus::Ok) entries = std::move(out);
    return s;
}

RegBusyLimit::RegBusyLimit(uint32_t ms) : previous_(busyTimeoutMs) {
    if (ms < busyTimeoutMs) busyTimeoutMs = ms;
}

RegBusyLimit::~RegBusyLimit() {
    busyTimeoutMs = previous_;
}

std::string RegLastError() {
    return lastError;
}

const char* RegRootName(RegRoot root) {
    return root == RegRoot::LocalMachine ? "HKLM" : "HKCU";
}

bool RegParseRoot(std::u16string_view text, RegRoot& root) {
    const std::u16string lower = AsciiLower(text);
    if (lower == u"hkcu" || lower == u"hkey_current_user") {
        root = RegRoot::CurrentUser;
        return true;
    }
    if (lower == u"hklm" || lower == u"hkey_local_machine") {
        root = RegRoot::LocalMachine;
        return true;
    }
    return false;
}

}  // namespace platform

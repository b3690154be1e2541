#pragma once
// Engine errors, numbered as Jet numbered them so that callers can translate them into
// catalogue texts unchanged (3022 duplicate key, 3163 field too small, 3260 locked ...).
// It is a VbError, so one handler reads the number of a VB run-time error and of an
// engine error alike.
#include "compat/trebuc/variant.h"

#include <QString>

namespace dao {

class DaoError : public trebuc::VbError {
public:
    DaoError(int number, const QString& description, const QString& detail = QString());
    int Number() const { return numero; }
    QString Description() const { return m_description; }
    // What SQLite said, when the error came from it (for logs; never shown as the description).
    QString Detail() const { return m_detail; }

    // The error with its standard text; "|" in the text is replaced by arg.
    static DaoError make(int number, const QString& arg = QString());
    // The standard text of an engine error number ("" when the number is unknown).
    static QString text(int number);

private:
    QString m_description;
    QString m_detail;
};

// Error numbers the layer raises.
enum ErrorNumber : int {
    errOutOfMemory = 7,
    errReserved = 3000,
    errInvalidArgument = 3001,
    errTableExists = 3010,
    errObjectExists = 3012,
    errNotAnIndex = 3015,
    errNoCurrentIndex = 3019,
    errUpdateWithoutEdit = 3020,
    errNoCurrentRecord = 3021,
    errDuplicateKey = 3022,
    errFileNotFound = 3024,
    errDiskFull = 3026,
    errReadOnly = 3027,
    errCommitWithoutBegin = 3034,
    errDiskIo = 3043,
    errNotValidPath = 3044,
    errFileInUse = 3045,
    errCannotOpen = 3049,
    errTooFewParameters = 3061,
    errSelectNotExecutable = 3065,
    errSyntaxInExpression = 3075,
    errNoSuchTable = 3078,
    errInvalidName = 3125,
    errInvalidSql = 3129,
    errSyntaxInInsert = 3134,
    errTextAfterStatement = 3142,
    errSyntaxInUpdate = 3144,
    errBadBookmark = 3159,
    errFieldTooSmall = 3163,
    errFieldNotUpdatable = 3164,
    errRecordDeleted = 3167,
    errNoUniqueIndex = 3173,
    errFieldDefinedTwice = 3191,
    errDatabaseExists = 3204,
    errTableInUse = 3211,
    errLocked = 3218,
    errInvalidOperation = 3219,
    errLockedByUser = 3260,
    errNoFieldDefined = 3264,
    errItemNotFound = 3265,
    errCannotDeleteIndexedField = 3280,
    errPrimaryKeyExists = 3283,
    errIndexExists = 3284,
    errRequired = 3314,
    errZeroLength = 3315,
    errValidationRule = 3317,
    errUnrecognizedFormat = 3343,
    errConversion = 3421,
    errTypeMismatch = 3464,
    errRelatedRecords = 3200,
    errRelatedRecordRequired = 3201,
    errNotSupported = 3251,
    errObjectInvalid = 3420,
    errInvalidFieldType = 3259,
    errUndefinedFunction = 3085,
    errCannotOpenFile = 3051,
};

} // namespace dao

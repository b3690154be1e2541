/*
 * Turns an engine error number into an exception that carries Jet's English wording. Callers
 * mostly go through make, which asks text for the sentence, puts the caller's argument where the
 * bar stands and hands the result to the constructor. The table of sentences is keyed by the
 * numbers of the ErrorNumber enum, so a number added there needs a row here too, or its error
 * comes out with the reserved wording.
 */
#include "compat/dao/daoerror.h"

#include <QHash>

namespace dao {

// The description is kept twice: as UTF-8 in the VbError base, for handlers that know only that
// type, and as a QString here, so Description() needs no conversion back. The detail stays out of
// the base, so a handler that sees only a VbError does not get SQLite's own words.
DaoError::DaoError(int number, const QString& description, const QString& detail)
    : trebuc::VbError(number, description.toStdString()), m_description(description), m_detail(detail) {}

// Returns the sentence with its bar still in it; filling that in is left to make, so a caller that
// shows this text directly shows the bar as well.
QString DaoError::text(int number) {
    // Built on the first call and shared by later ones; C++ makes the initialization of a local
    // static thread-safe, and the table is const afterwards.
    static const QHash<int, QString> texts = {
        {errOutOfMemory, "Out of memory."},
        {errReserved, "Reserved error (|); there is no message for this error."},
        {errInvalidArgument, "Invalid argument."},
        {errTableExists, "Table '|' already exists."},
        {errObjectExists, "Object '|' already exists."},
        {errNotAnIndex, "'|' isn't an index in this table."},
        {errNoCurrentIndex, "Operation invalid without a current index."},
        {errUpdateWithoutEdit, "Update or CancelUpdate without AddNew or Edit."},
        {errNoCurrentRecord, "No current record."},
        {errDuplicateKey, "The changes you requested to the table were not successful because they would "
                          "create duplicate values in the index, primary key, or relationship."},
        {errFileNotFound, "Could not find file '|'."},
        {errDiskFull, "Not enough space on disk."},
        {errReadOnly, "Cannot update. Database or object is read-only."},
        {errCommitWithoutBegin, "You tried to commit or rollback a transaction without first beginning a transaction."},
        {errDiskIo, "Disk or network error."},
        {errNotValidPath, "'|' is not a valid path."},
        {errFileInUse, "Could not use '|'; file already in use."},
        {errCannotOpen, "Cannot open database '|'. It may not be a database that your application recognizes, "
                        "or the file may be corrupt."},
        {errTooFewParameters, "Too few parameters. Expected |."},
        {errSelectNotExecutable, "Cannot execute a select query."},
        {errSyntaxInExpression, "Syntax error in query expression '|'."},
        {errNoSuchTable, "The database engine cannot find the input table or query '|'. Make sure it exists "
                         "and that its name is spelled correctly."},
        {errInvalidName, "'|' is not a valid name. Make sure that it does not include invalid characters or "
                         "punctuation and that it is not too long."},
        {errInvalidSql, "Invalid SQL statement; expected 'DELETE', 'INSERT', 'PROCEDURE', 'SELECT', or 'UPDATE'."},
        {errSyntaxInInsert, "Syntax error in INSERT INTO statement."},
        {errTextAfterStatement, "Characters found after end of SQL statement."},
        {errSyntaxInUpdate, "Syntax error in UPDATE statement."},
        {errBadBookmark, "Not a valid bookmark."},
        {errFieldTooSmall, "The field is too small to accept the amount of data you attempted to add. Try "
                           "inserting or pasting less data."},
        {errFieldNotUpdatable, "Field '|' cannot be updated."},
        {errRecordDeleted, "Record is deleted."},
        {errNoUniqueIndex, "No unique index found for the referenced field of the primary table."},
        {errFieldDefinedTwice, "Cannot define field '|' more than once."},
        {errDatabaseExists, "Database '|' already exists."},
        {errTableInUse, "The database engine could not lock table '|' because it is already in use by another "
                        "person or process."},
        {errLocked, "Could not update; currently locked."},
        {errInvalidOperation, "Invalid operation."},
        {errLockedByUser, "Could not update; currently locked by another user."},
        {errNoFieldDefined, "No field defined--cannot append TableDef or Index."},
        {errItemNotFound, "Item '|' not found in this collection."},
        {errCannotDeleteIndexedField, "Cannot delete a field that is part of an index or is needed by the system."},
        {errPrimaryKeyExists, "Primary key already exists."},
        {errIndexExists, "Index '|' already exists."},
        {errRequired, "The field '|' cannot contain a Null value because the Required property for this field "
                      "is set to True. Enter a value in this field."},
        {errZeroLength, "Field '|' cannot be a zero-length string."},
        {errValidationRule, "One or more values are prohibited by the validation rule '|' set for the table."},
        {errUnrecognizedFormat, "Unrecognized database format '|'."},
        {errConversion, "Data type conversion error."},
        {errTypeMismatch, "Data type mismatch in criteria expression."},
        {errRelatedRecords, "The record cannot be deleted or changed because table '|' includes related records."},
        {errRelatedRecordRequired, "You cannot add or change a record because a related record is required in "
                                   "table '|'."},
        {errNotSupported, "Operation is not supported for this type of object."},
        {errObjectInvalid, "Object invalid or no longer set."},
        {errInvalidFieldType, "Invalid field data type."},
        {errUndefinedFunction, "Undefined function '|' in expression."},
        {errCannotOpenFile, "The database engine cannot open the file '|'. It is already opened exclusively by "
                            "another user, or you need permission to view its data."},
    };
    // A number without a row gives a null QString, which make recognizes with isEmpty().
    return texts.value(number);
}

// With number 3061 and arg "2" the result reads "Too few parameters. Expected 2."; a sentence
// without a bar ignores arg, and an empty arg leaves empty quotes, as in "Table '' already
// exists."
DaoError DaoError::make(int number, const QString& arg) {
    QString t = text(number);
    // An unknown number is written into the reserved sentence, so 9999 gives "Reserved error
    // (9999); ...". The error still carries 9999 as its number, not 3000. This uses up the bar, so
    // arg has no place to go in that case.
    if (t.isEmpty()) t = text(errReserved).replace('|', QString::number(number));
    // Text put in by the replacement is not searched again, so a bar inside arg, say in a table
    // name, stays as it is.
    t.replace('|', arg);
    return DaoError(number, t);
}

} // namespace dao

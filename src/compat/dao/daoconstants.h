#pragma once
// DAO's numbers for field types, attributes, recordset types and edit modes.
#include <cstdint>

namespace dao {

enum DataTypeEnum : int16_t {
    dbBoolean = 1,
    dbByte = 2,
    dbInteger = 3,
    dbLong = 4,
    dbCurrency = 5,
    dbSingle = 6,
    dbDouble = 7,
    dbDate = 8,
    dbText = 10,
    dbMemo = 12,
};

enum FieldAttributeEnum : int32_t {
    dbFixedField = 1,
    dbVariableField = 2,
    dbAutoIncrField = 16,
    dbUpdatableField = 32,
    dbDescending = 1, // on a field of an index
};

enum RelationAttributeEnum : int32_t {
    dbRelationUnique = 1,
    dbRelationDontEnforce = 2,
    dbRelationUpdateCascade = 256,
    dbRelationDeleteCascade = 4096,
};

enum RecordsetTypeEnum : int16_t {
    dbOpenDefault = 0, // a table opens as a table, anything else as a dynaset
    dbOpenTable = 1,
    dbOpenDynaset = 2,
    dbOpenSnapshot = 4,
    dbOpenForwardOnly = 8,
};

enum EditModeEnum : int16_t {
    dbEditNone = 0,
    dbEditInProgress = 1,
    dbEditAdd = 2,
};

// The longest Text field Jet allowed.
constexpr int kMaxTextSize = 255;
// The size a Text field gets when none is given.
constexpr int kDefaultTextSize = 50;

} // namespace dao

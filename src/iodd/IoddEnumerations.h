#pragma once

// The enumerations of the IODD model. Their members and order are part of the model (the first
// member is 0), so they stay plain enumerations with the names the model uses.

enum TProfileRevision { prPR10, prPR11 };

enum TAccessRights { arRO, arRW, arWO };

enum TActualSimpleDataType {
    asdtNONE,
    asdtBooleanT,
    asdtUIntegerT,
    asdtIntegerT,
    asdtFloat32T,
    asdtStringT,
    asdtOctetStringT,
    asdtTimeT,
    asdtTimeSpanT
};

enum TActualComplexDataType { acdtNONE, acdtArrayT, acdtRecordT };

// vtVariable: defined in the IODD; vtStdVarRef: a reference to a variable of the standard
// definitions.
enum TVariableType { vtVariable, vtStdVarRef };

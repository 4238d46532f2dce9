#pragma once

#include "core/List.h"
#include "core/PropValue.h"

#include <array>
#include <memory>

struct TDevInfo {
    QString Descript;
    QString CreateDate;
    QString FileCreation;
    QString ModifyDate;
    QString Modify;
    QString Revision;
    QString Vendor;
    QString ProductName;
    QString MajorRev;
    QString MinorRev;
    int MaxAddress = 1;
};

struct TListTypeValue {
    QString Name;
    int Data = 0;
};

struct TMbParamBit {
    QString Name;
    bool Use = false; // it has a row
    QString Off;
    QString On;
    bool Default = false;
    QString Description;
};

struct TParamValue {
    QString Text;
    int Value = 0;
};

// One parameter of the device file; the fields mirror its elements.
struct TMBParamList {
    // The file may hold other values than these.
    enum PropTypes { ptCategory = 0, ptSelector = 1, ptModbus = 2 };
    enum ParamTypes {
        vkList = 0,
        vkFirstNumber = 1,
        vkDecimalNumber = 7, // also the last of the numbers
        vkListText = 9,
        vkBitField = 10,
        vkSingleBit = 11,
    };

    QString Data;
    bool InIOList = false;
    int PropType = ptCategory;
    QString Name;
    int Address = 0;
    int R = 0; // read function
    int W = 5; // write function
    int SigType = 0;
    int Size = 0;
    int ParamType = vkFirstNumber;
    TTList<TListTypeValue> List;
    std::array<TMbParamBit, 16> Bits;
    TParamValue Min;
    TParamValue Max;
    TParamValue Default;
    QString Unit;
    int Decimal = 0;
    QString Description;
};

// "ZRK.dev" in the running program's folder.
QString DeviceFilePath();

// The device definition: the parameters of a device file and the property rows that show them.
class TDeviceData {
public:
    TDevInfo DevInfo;
    // After a load, parameter k is shown by row k: a bit field has made way for one parameter for each bit.
    TTList<std::shared_ptr<TMBParamList>> Params;
    // Those that the file's IOList names; a bit field stays whole here.
    TTList<std::shared_ptr<TMBParamList>> IOParams;

    // Frees the old rows first. Every error that it raises names the file and leaves no rows.
    bool LoadFromFile(const QString& fileName);
    void Clear();

    // The rows stay where they are until the next load or Clear.
    TTList<TPropValue>* GetPropValues() { return &PropValues; }

private:
    void BuildPropRows();
    void AddPropRows(const std::shared_ptr<TMBParamList>& param);
    void AddBitRows(const TMBParamList& field);
    TPropValue& AddRow(const std::shared_ptr<TMBParamList>& param, TPropEditKind kind);

    TTList<TPropValue> PropValues;
};

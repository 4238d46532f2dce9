#include "core/DeviceData.h"

#include "core/AxisParameters.h"
#include "platform/NumberText.h"
#include "platform/XmlTree.h"
#include "tests/support/Support.h"

#include <QFile>
#include <QTemporaryDir>

using testing::HasSubstr;

namespace {

class DeviceFile : public testing::Test {
protected:
    void Load(const QString& content)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content.toUtf8());
        file.close();
        device.LoadFromFile(path);
    }

    void LoadParams(const QString& params, const QString& more = {})
    {
        Load("<Any><Params><Param>" + params + "</Param>" + more + "</Params></Any>");
    }

    // Each row as "category kind caption options index value", and "off" when it is disabled.
    Texts Rows()
    {
        Texts rows;
        for (const TPropValue& row : *device.GetPropValues()) {
            EXPECT_TRUE(device.Params.At(static_cast<int>(rows.size()))->Name.startsWith(row.Caption));
            const QStringList parts = {QString::number(row.Category),
                                       QString::number(row.EditKind),
                                       row.Caption,
                                       row.Options ? '[' + row.Options->join('|') + ']' : "-",
                                       QString::number(row.OptionIndex),
                                       row.ValueText,
                                       row.Enabled ? "" : "off"};
            rows.push_back(parts.join(' ').simplified().toStdString());
        }
        return rows;
    }

    static QString Modbus(const QString& name, int type, const QString& rest)
    {
        return QString("<P><PropType>2</PropType><Name>%1</Name><Address>1000</Address><R>3</R>"
                       "<ParamType>%2</ParamType>%3</P>")
            .arg(name, QString::number(type), rest);
    }

    const QString list =
        "<List><I><Name>a</Name><Data>5</Data></I><I><Name>b</Name><Data>6</Data></I></List>";
    QTemporaryDir folder;
    const QString path = folder.filePath("test.dev");
    TDeviceData device;
};

TEST_F(DeviceFile, GivesARowForEachKindOfParameter)
{
    LoadParams(Modbus("early", 7, "<Default>1.5</Default><Decimal>1</Decimal><Unit>mm</Unit>") +
                   "<C><Name>\n  속도\n</Name></C>" +
                   Modbus("chosen", 0, list + "<Default>1</Default><Data>0</Data>") +
                   Modbus("unset", 9, list + "<Default>1</Default><Data>-999999</Data>") +
                   "<C><Name>second</Name></C>" +
                   "<S><PropType>1</PropType><Name>selector</Name><Default>1</Default><Data>0</Data>" + list +
                   "</S>" + Modbus("number", 1, "<Default>100</Default><Data>7</Data>") +
                   Modbus("odd", 8, "<Data>7</Data>"),
               "<Device><Vendor>v</Vendor><MaxAddress>many</MaxAddress></Device><File><Revision>3</"
               "Revision></File>");

    EXPECT_EQ(Rows(),
              Texts({"0 3 early - -1 1.5", "1 0 속도 - -1", "1 4 chosen [a|b] 0", "1 13 unset [a|b] 1",
                     "2 0 second - -1", "2 4 selector [a|b] 1", "2 3 number - -1 7", "2 3 odd - -1"}));
    const TMBParamList& early = *device.Params.At(0);
    EXPECT_EQ(std::tie(early.Address, early.R, early.W, early.Decimal, early.Unit),
              std::tuple(1000, 3, 0, 1, "mm"));
    EXPECT_EQ(std::tie(device.DevInfo.Vendor, device.DevInfo.Revision, device.DevInfo.MaxAddress),
              std::tuple("v", "3", 1));

    LoadParams("<C><Name>" + QString(300, u'c') + "</Name></C>");
    EXPECT_EQ(device.GetPropValues()->At(0).Caption.size(), 255);
    Load("<Any/>");
    EXPECT_EQ(Rows(), Texts());
}

TEST_F(DeviceFile, ABitFieldGivesARowForEachUsedBit)
{
    const QString used = "<B><Use>1</Use><Off>no</Off><On>yes</On></B>";
    const QString bits = "<B><Name>first</Name><Use>2</Use><Default>1</Default></B>" +
                         QString("<B/>").repeated(14) + used + used;
    LoadParams(Modbus("none", 10, "<Bits><B/></Bits>") + Modbus("field", 10, "<Bits>" + bits + "</Bits>") +
                   Modbus("after", 1, "") + Modbus("last", 10, "<Bits>" + used + "</Bits>"),
               "<IOList><I>2</I><I>none</I><I>1</I></IOList>");

    EXPECT_EQ(Rows(), Texts({"0 4 first [|] 1 off", "0 4 Bit 15 [no|yes] 0 off", "0 3 after - -1",
                             "0 4 Bit 0 [no|yes] 0 off"}));
    ASSERT_EQ(device.Params.Count(), 4);
    const TMBParamList& bit = *device.Params.At(1);
    EXPECT_EQ(std::tie(bit.ParamType, bit.Address, bit.List.At(1).Data), std::tuple(11, 1000, 1));
    ASSERT_EQ(device.IOParams.Count(), 2);
    EXPECT_TRUE(device.IOParams.At(0) == device.Params.At(2) && device.Params.At(2)->InIOList);
    EXPECT_EQ(device.IOParams.At(1)->Name, "field");
}

TEST_F(DeviceFile, ErrorsNameTheFileAndLeaveNoRows)
{
    const QString category = "<C><Name>c</Name></C>";
    const auto expectError = [&]<typename Kind>(std::type_identity<Kind>, const std::function<void()>& load) {
        LoadParams(category);
        EXPECT_THAT(ErrorText<Kind>(load), HasSubstr(path.toStdString()));
        EXPECT_EQ(Rows(), Texts());
    };
    const std::type_identity<XmlError> xmlError;
    expectError(xmlError, [&] { device.LoadFromFile(path + ".missing"); });
    for (const QString& content : {QString(), QString("text"), QString("<a><b></a>"), QString("<a/><a/>"),
                                   QString("<a>").repeated(200'000) + QString("</a>").repeated(200'000)})
        expectError(xmlError, [&] { Load(content); });
    expectError(std::type_identity<ConvertError>(),
                [&] { LoadParams(category + Modbus("l", 0, "<List><I><Name>a</Name></I></List>")); });
    expectError(std::type_identity<BoundsError>(),
                [&] { LoadParams(category, "<IOList><I>1</I></IOList>"); });
}

// The file and the table were written apart, so each checks the other.
TEST(ShippedDeviceFile, HasTheRowsThatTheParameterTableExpects)
{
    TDeviceData device;
    device.LoadFromFile(DeviceFilePath());
    const TTList<TPropValue>& rows = *device.GetPropValues();
    ASSERT_EQ(rows.Count(), 90);

    const auto letters = [](const QString& text) {
        return text.toLower()
            .remove(u' ')
            .remove(u'-')
            .replace("cliear", "clear")
            .remove("plus")
            .remove("minus")
            .remove(u'+');
    };
    int index = 0;
    for (const char axis : kAxes) {
        const int firstRow = AxisIndex(axis) * kRowsPerAxis;
        for (const ParameterGroup& group : ParameterGroups()) {
            ASSERT_EQ(firstRow + group.row, index);
            EXPECT_EQ(rows.At(index).EditKind, ekCategory);
            EXPECT_TRUE(rows.At(index++).Caption.startsWith(axis));
            for (const AxisParameter& parameter : group.parameters) {
                SCOPED_TRACE(parameter.name);
                ASSERT_EQ(firstRow + parameter.row, index);
                const TMBParamList& param = *device.Params.At(index);
                const TPropValue& row = rows.At(index++);
                EXPECT_EQ(letters(row.Caption), letters(parameter.name));
                EXPECT_EQ(param.Address, parameter.address[AxisIndex(axis)]);
                if (std::holds_alternative<AxisParameter::Flag>(parameter.field)) {
                    EXPECT_EQ(row.EditKind, ekList);
                    EXPECT_EQ(row.Options.value().size(), 2);
                } else {
                    EXPECT_EQ(row.EditKind, ekEdit);
                    EXPECT_EQ(ToInteger(param.Min.Text), parameter.range.lowest);
                    EXPECT_EQ(ToInteger(param.Max.Text), parameter.range.highest);
                }
            }
        }
    }
    EXPECT_EQ(index, 90);
}

} // namespace

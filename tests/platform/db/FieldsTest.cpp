// Fields: texts and conversions, properties, definitions and lists,
// calculated and lookup fields, object and nested dataset fields.

#include "DbTestSupport.h"

#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"

namespace {

// All separators and formats are fixed, so expected texts do not depend on the machine's locale;
// Saver is a member, so it is built before SetUp runs.
class FieldFixture : public DbFixture
{
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        FormatSettings.DecimalSeparator = u'.';
        FormatSettings.ThousandSeparator = u',';
        FormatSettings.DateSeparator = u'-';
        FormatSettings.TimeSeparator = u':';
        FormatSettings.ShortDateFormat = QStringLiteral("yyyy/mm/dd");
        FormatSettings.LongTimeFormat = QStringLiteral("hh:nn:ss");
        FormatSettings.CurrencyString = QStringLiteral("$");
        FormatSettings.CurrencyFormat = 0;
        FormatSettings.NegCurrFormat = 1;
        FormatSettings.CurrencyDecimals = 2;
    }

    // A dataset of one field F of the given type holding Value.
    TField* Single(TFieldType type, const Variant& value, int size = 0)
    {
        // Load closes the dataset before it reopens it, and closing destroys default fields, so a
        // field returned by an earlier call must not be used after the next call.
        DataSet->Load({{QStringLiteral("F"), type, size}}, {{value}});
        return DataSet->Fields()->Fields(0);
    }

    TFormatSettingsSaver Saver;
};

// Display is the expected DisplayText and Edit the expected Text for a field of Type holding
// Value.
struct TTextCase
{
    TFieldType Type;
    Variant Value;
    const char* Display;
    const char* Edit;
};

TEST_F(FieldFixture, DisplayAndEditTextsFollowTheTypeRules)
{
    // Several cases show the display and edit texts differing: currency display adds "$" and the
    // two CurrencyDecimals while edit text has no symbol, memo display shows a type marker (the
    // filled form "(MEMO)", the null form "(Memo)") while edit text shows the content, and a
    // date-only ftDateTime value shows no time part. 9007199254740993 is 2^53 + 1, which a double
    // cannot hold exactly.
    const TTextCase cases[] = {
        {ftInteger, Variant(42), "42", "42"},
        {ftSmallint, Variant(short(-7)), "-7", "-7"},
        {ftLargeint, Variant(9007199254740993LL), "9007199254740993", "9007199254740993"},
        {ftFloat, Variant(1.0 / 3), "0.333333333333333", "0.333333333333333"},
        {ftFloat, Variant(2.5e20), "2.5E20", "2.5E20"},
        {ftCurrency, Variant(12.5), "$12.50", "12.50"},
        {ftBCD, Variant(Currency(3.25)), "3.25", "3.25"},
        {ftBoolean, Variant(true), "True", "True"},
        {ftBoolean, Variant(false), "False", "False"},
        {ftDate, Variant(EncodeDate(2024, 3, 5)), "2024-03-05", "2024-03-05"},
        {ftTime, Variant(EncodeTime(13, 4, 5, 0)), "13:04:05", "13:04:05"},
        {ftDateTime, Variant(TDateTime(EncodeDate(2024, 3, 5) + EncodeTime(13, 4, 5, 0))), "2024-03-05 13:04:05",
         "2024-03-05 13:04:05"},
        {ftDateTime, Variant(EncodeDate(2024, 3, 5)), "2024-03-05", "2024-03-05"},
        {ftString, Variant(QStringLiteral("abc")), "abc", "abc"},
        {ftMemo, Variant(QStringLiteral("long text")), "(MEMO)", "long text"},
        {ftWideMemo, Variant(QStringLiteral("wide")), "(WIDEMEMO)", "wide"},
        {ftBlob, Variant(QByteArray("\x01\x02", 2)), "(BLOB)", "(BLOB)"},
        {ftInteger, Variant::Null(), "", ""},
        {ftBoolean, Variant::Null(), "", ""},
        {ftMemo, Variant::Null(), "(Memo)", ""},
    };
    for (const TTextCase& c : cases)
    {
        SCOPED_TRACE(FieldTypeName(c.Type).toStdString() + " " + c.Display);
        // A string column needs a size, so ftString gets 10; size 0 leaves other types at their
        // natural size.
        TField* field = Single(c.Type, c.Value, c.Type == ftString ? 10 : 0);
        EXPECT_EQ(field->DisplayText(), QString::fromUtf8(c.Display));
        EXPECT_EQ(field->Text(), QString::fromUtf8(c.Edit));
    }
}

TEST_F(FieldFixture, FloatTextsUseTheCurrentDecimalSeparator)
{
    // With ',' as the separator, "1,25" parses to 1.25 and "1.25" is rejected, as the error below
    // shows.
    FormatSettings.DecimalSeparator = u',';
    TField* field = Single(ftFloat, Variant(2.5));
    EXPECT_EQ(field->DisplayText(), QStringLiteral("2,5"));
    DataSet->Edit();
    field->SetText(QStringLiteral("1,25"));
    EXPECT_DOUBLE_EQ(field->AsFloat(), 1.25);
    EXPECT_EQ(ErrorOf([&] { field->SetText(QStringLiteral("1.25")); }),
              QStringLiteral("'1.25' is not a valid floating point value for field 'F'"));
    DataSet->Cancel();
}

struct TSetTextCase
{
    TFieldType Type;
    int Size;
    const char* Text;
    Variant Expected;      // the stored value; unassigned when an error is expected
    const char* Error;
};

TEST_F(FieldFixture, SettingTextConvertsOrFailsWithTheFieldName)
{
    // The cases show these rules: " 12 " is read as 12 despite the spaces, range errors name the
    // type's limits, "t" counts as true, and "abcdef" in a size-3 string field is cut to "abc"
    // without an error.
    const TSetTextCase cases[] = {
        {ftInteger, 0, " 12 ", Variant(12), ""},
        {ftInteger, 0, "abc", Variant(), "'abc' is not a valid integer value for field 'F'"},
        {ftSmallint, 0, "40000", Variant(), "40000 is not a valid value for field 'F'. The allowed range is -32768 to 32767"},
        {ftWord, 0, "-1", Variant(), "-1 is not a valid value for field 'F'. The allowed range is 0 to 65535"},
        {ftFloat, 0, "1.5", Variant(1.5), ""},
        {ftCurrency, 0, "7.25", Variant(7.25), ""},
        {ftBoolean, 0, "t", Variant(true), ""},
        {ftBoolean, 0, "FALSE", Variant(false), ""},
        {ftBoolean, 0, "maybe", Variant(), "'maybe' is not a valid boolean value for field 'F'"},
        {ftString, 3, "abcdef", Variant(QStringLiteral("abc")), ""},
        {ftDate, 0, "2024-03-05", Variant(EncodeDate(2024, 3, 5)), ""},
        {ftTime, 0, "13:04:05", Variant(EncodeTime(13, 4, 5, 0)), ""},
    };
    for (const TSetTextCase& c : cases)
    {
        SCOPED_TRACE(FieldTypeName(c.Type).toStdString() + " " + c.Text);
        // The field starts null, so a rejected text must leave it null; that is what the else
        // branch below checks.
        TField* field = Single(c.Type, Variant::Null(), c.Size);
        DataSet->Edit();
        const QString error = ErrorOf([&] { field->SetText(QString::fromUtf8(c.Text)); });
        EXPECT_EQ(error, QString::fromUtf8(c.Error));
        if (!c.Expected.IsEmpty())
            EXPECT_TRUE(VarSameValue(field->Value(), c.Expected)) << field->Value();
        else
            EXPECT_TRUE(field->IsNull());
        // Cancel drops the edit before the next Single reloads the dataset.
        DataSet->Cancel();
    }
}

TEST_F(FieldFixture, EmptyTextMakesEveryKindOfFieldNull)
{
    const TFieldType types[] = {ftString, ftInteger, ftFloat, ftCurrency, ftBCD, ftBoolean, ftDate, ftDateTime, ftMemo};
    for (TFieldType type : types)
    {
        SCOPED_TRACE(FieldTypeName(type).toStdString());
        // Value 1 is given even to the string and date types; the test only needs a non-null start
        // before the empty text.
        TField* field = Single(type, Variant(1), type == ftString ? 5 : 0);
        DataSet->Edit();
        ASSERT_FALSE(field->IsNull());
        field->SetText(QString());
        EXPECT_TRUE(field->IsNull());
        EXPECT_TRUE(field->Value().IsNull());
        DataSet->Cancel();
    }
}

TEST_F(FieldFixture, NativeFormsAndTypedAccess)
{
    // Native is the variant type GetData must give after SetValue(Variant(1)); ftCurrency is
    // stored as varDouble while ftBCD uses varCurrency.
    struct
    {
        TFieldType Type;
        TVarType Native;
    } cases[] = {
        {ftSmallint, varSmallint}, {ftWord, varWord}, {ftInteger, varInteger}, {ftShortint, varShortInt},
        {ftByte, varByte}, {ftLargeint, varInt64}, {ftBoolean, varBoolean}, {ftFloat, varDouble},
        {ftCurrency, varDouble}, {ftSingle, varSingle}, {ftBCD, varCurrency}, {ftDate, varDate},
        {ftString, varUString},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(FieldTypeName(c.Type).toStdString());
        TField* field = Single(c.Type, Variant::Null(), c.Type == ftString ? 5 : 0);
        DataSet->Edit();
        field->SetValue(Variant(1));
        Variant native;
        ASSERT_TRUE(field->GetData(&native));
        EXPECT_EQ(native.VType(), c.Native);
        DataSet->Cancel();
    }
    TField* date = Single(ftDate, Variant(EncodeDate(2024, 3, 5)));
    EXPECT_EQ(ErrorOf([&] { date->AsBoolean(); }), QStringLiteral("Cannot access field 'F' as type Boolean"));
    // A date field keeps no time of day.
    DataSet->Edit();
    // Adding 0.5 puts the time at noon, and the date field drops that part.
    date->SetAsDateTime(TDateTime(EncodeDate(2024, 3, 5) + 0.5));
    EXPECT_DOUBLE_EQ(date->AsDateTime().Value, EncodeDate(2024, 3, 5).Value);
    DataSet->Cancel();
}

TEST_F(FieldFixture, DisplayPropertiesDefaultsAndLayoutChanges)
{
    Open(2);
    TField* id = DataSet->FieldByName(QStringLiteral("ID"));
    TField* name = DataSet->FieldByName(QStringLiteral("Name"));
    EXPECT_EQ(name->DisplayLabel(), QStringLiteral("Name"));
    name->SetDisplayLabel(QStringLiteral("Full name"));
    EXPECT_EQ(name->DisplayName(), QStringLiteral("Full name"));
    name->SetDisplayLabel(QStringLiteral("Name"));
    EXPECT_FALSE(name->DisplayLabel() != QStringLiteral("Name"));

    EXPECT_EQ(name->DisplayWidth(), 10);
    EXPECT_EQ(id->DisplayWidth(), 11);
    name->SetDisplayWidth(4);
    EXPECT_EQ(name->DisplayWidth(), 4);
    name->SetDisplayWidth(0);  // back to the natural width
    EXPECT_EQ(name->DisplayWidth(), 10);
    EXPECT_EQ(id->Alignment(), taRightJustify);

    Link.Clear();
    // Moving Name to index 0 shifts ID to index 1 and sends a layout change, which the test
    // dataset answers by refilling its slots in the new field order.
    name->SetIndex(0);
    EXPECT_EQ(DataSet->Fields()->Fields(0), name);
    EXPECT_EQ(id->Index(), 1);
    EXPECT_TRUE(Link.Log.contains(QStringLiteral("layout")));
    EXPECT_EQ(DataSet->FieldValues(QStringLiteral("ID")).AsInteger(), 1);
    EXPECT_EQ(name->FieldNo(), 2);  // numbers come from the definitions, not the order
}

TEST_F(FieldFixture, FieldValuesTakeAndGiveVariantArrays)
{
    Open(2);
    // The space after the semicolon is accepted, and the result is a zero-based variant array, so
    // two names give a high bound of 1.
    const Variant both = DataSet->FieldValues(QStringLiteral("ID; Name"));
    ASSERT_TRUE(both.IsArray());
    EXPECT_EQ(both.ArrayHighBound(), 1);
    EXPECT_EQ(both.GetElement(0).AsInteger(), 1);
    EXPECT_EQ(both.GetElement(1).AsString(), QStringLiteral("N1"));
    DataSet->Edit();
    DataSet->SetFieldValues(QStringLiteral("ID;Name"), VarArrayOf({Variant(9), Variant(QStringLiteral("nine"))}));
    DataSet->Post();
    // Post copies the buffer slots back into Rows, so the stored row itself holds the new values.
    EXPECT_EQ(DataSet->Rows[0][0].AsInteger(), 9);
    EXPECT_EQ(DataSet->Rows[0][1].AsString(), QStringLiteral("nine"));
    // One unknown name makes the whole call fail.
    EXPECT_EQ(ErrorOf([&] { DataSet->FieldValues(QStringLiteral("ID;Nope")); }), QStringLiteral("Field 'Nope' not found"));
}

TEST_F(FieldFixture, DefinitionsNumberAndListChildrenAndHideHiddenOnes)
{
    DataSet->SetObjectView(true);
    DataSet->Columns = {{QStringLiteral("ID"), ftInteger},
                        {QStringLiteral("Address"), ftADT, 0, false,
                         {{QStringLiteral("City"), ftString, 12}, {QStringLiteral("Zip"), ftString, 5}}},
                        {QStringLiteral("Secret"), ftString, 5}};
    // Rows are flat in definition order ID, Address, Address.City, Address.Zip, Secret, so the ADT
    // column itself holds Null and its children follow it.
    DataSet->Rows = {{1, Variant::Null(), "Oslo", "0150", "x"}};
    DataSet->UpdateFieldDefs();
    TFieldDefs* defs = DataSet->FieldDefs();
    // Names are compared without regard to case, so "id" collides with "ID"; only the first 22
    // characters of the message are compared.
    EXPECT_EQ(ErrorOf([&] { defs->Add(QStringLiteral("id"), ftInteger); }).left(22), QStringLiteral("Duplicate name 'id' in"));
    EXPECT_EQ(ErrorOf([&] { defs->FieldByName(QStringLiteral("Nope")); }), QStringLiteral("Field 'Nope' not found"));
    EXPECT_EQ(defs->Find(QStringLiteral("address"))->ChildDefs()->Count(), 2);
    EXPECT_EQ(defs->Find(QStringLiteral("Secret"))->Size(), 5);
    EXPECT_EQ(defs->Add(QStringLiteral("Plain"), ftString)->Size(), 20);  // natural size when none is given
    defs->Delete(defs->IndexOf(QStringLiteral("Plain")));

    // The storage fills the definitions again at open; hide one afterwards.
    DataSet->BeforeOpen = [](TDataSet*) {};
    DataSet->Open();
    DataSet->Close();
    // Hiding Secret removes it from FieldDefList but not from the numbering: ID 1, Address 2, City
    // 3, Zip 4, Secret 5.
    defs->Find(QStringLiteral("Secret"))->SetAttributes(faHiddenCol);
    EXPECT_EQ(DataSet->FieldDefList()->ToStringList().join(u','), QStringLiteral("ID,Address,Address.City,Address.Zip"));
    EXPECT_EQ(defs->Find(QStringLiteral("Secret"))->FieldNo(), 5);
    EXPECT_EQ(defs->Find(QStringLiteral("Address"))->ChildDefs()->Items(1)->FieldNo(), 4);
}

TEST_F(FieldFixture, ObjectFieldsListChildrenByFullName)
{
    DataSet->SetObjectView(true);
    DataSet->Load({{QStringLiteral("ID"), ftInteger},
                   {QStringLiteral("Address"), ftADT, 0, false,
                    {{QStringLiteral("City"), ftString, 12}, {QStringLiteral("Zip"), ftString, 5}}}},
                  {{1, Variant::Null(), "Oslo", "0150"}});
    // FieldCount counts only top-level fields, while FieldList also holds the children under their
    // full names.
    ASSERT_EQ(DataSet->FieldCount(), 2);
    auto* address = As<TADTField>(DataSet->FieldByName(QStringLiteral("Address")));
    ASSERT_EQ(address->FieldCount(), 2);
    EXPECT_EQ(DataSet->FieldList()->ToStringList().join(u','), QStringLiteral("ID,Address,Address.City,Address.Zip"));
    // A child is found by its full name written in any case, but not by its short name alone.
    TField* city = DataSet->FieldByName(QStringLiteral("address.city"));
    EXPECT_EQ(city->ParentField(), address);
    EXPECT_EQ(city->AsString(), QStringLiteral("Oslo"));
    EXPECT_GT(city->FieldNo(), 0);
    EXPECT_EQ(DataSet->FindField(QStringLiteral("City")), nullptr);
    // The value of an ADT field is a variant array of its children's values, so element 1 is Zip.
    const Variant value = address->Value();
    ASSERT_TRUE(value.IsArray());
    EXPECT_EQ(value.GetElement(1).AsString(), QStringLiteral("0150"));

    // Without ObjectView the children are flat fields named by their path.
    DataSet->Close();
    DataSet->SetObjectView(false);
    DataSet->Open();
    // Without ObjectView there is no Address field, only its two children.
    EXPECT_EQ(DataSet->FieldList()->ToStringList().join(u','), QStringLiteral("ID,Address.City,Address.Zip"));
    EXPECT_EQ(DataSet->FieldByName(QStringLiteral("Address.Zip"))->AsString(), QStringLiteral("0150"));
}

// Adding persistent fields stops the dataset from creating default fields; the fields are owned by
// DataSet.
class CalcFixture : public FieldFixture
{
protected:
    // Persistent fields: ID, Name and the calculated Twice = ID * 2.
    void MakeFields()
    {
        auto add = [&](TField* field, const char* name, TFieldKind kind = fkData) {
            // Name and kind are set before SetDataSet adds the field to the dataset.
            field->SetFieldName(QString::fromLatin1(name));
            field->SetFieldKind(kind);
            field->SetDataSet(DataSet);
            return field;
        };
        Id = add(new TIntegerField(DataSet), "ID");
        add(new TStringField(DataSet), "Name");
        Twice = add(new TIntegerField(DataSet), "Twice", fkCalculated);
    }

    TField* Id = nullptr;
    TField* Twice = nullptr;
};

TEST_F(CalcFixture, CalculatedFieldsFollowEachFetchAndEachFieldChange)
{
    MakeFields();
    int calls = 0;
    std::vector<TDataSetState> states;
    DataSet->OnCalcFields = [&](TDataSet* ds) {
        ++calls;
        states.push_back(ds->State());
        // This holds because ClearCalcFields nulls every slot whose field has FieldNo of 0 or less
        // before each computation.
        EXPECT_TRUE(Twice->IsNull());  // cleared before each computation
        if (!Id->IsNull())
            Twice->SetAsInteger(Id->AsInteger() * 2);
    };
    // A buffer count of 3 makes the first open fetch several records, each running OnCalcFields in
    // dsCalcFields.
    Open(5, 3);
    // A calculated field has no storage column, so FillBuffer leaves its slot null and only
    // OnCalcFields fills it.
    EXPECT_EQ(Twice->FieldNo(), -1);
    EXPECT_EQ(Twice->AsInteger(), 2);
    DataSet->Last();
    EXPECT_EQ(Twice->AsInteger(), 10);
    EXPECT_TRUE(std::all_of(states.begin(), states.end(), [](TDataSetState s) { return s == dsCalcFields; }));

    calls = 0;
    DataSet->Edit();
    // A field change during editing runs the calculation again, so Twice becomes 21 * 2 = 42.
    Id->SetAsInteger(21);
    EXPECT_GE(calls, 1);
    EXPECT_EQ(Twice->AsInteger(), 42);
    EXPECT_EQ(DataSet->CalcBuffer(), nullptr);  // the calculation buffer is given back
    EXPECT_EQ(DataSet->State(), dsEdit);
    // A calculated field is not written outside the calculation.
    EXPECT_FALSE(Twice->CanModify());
    DataSet->Cancel();
    // Cancel brings back the last record's ID 5, so Twice is 10 again.
    EXPECT_EQ(Twice->AsInteger(), 10);
}

TEST_F(CalcFixture, CombinedCreationAddsDataFieldsBesideComputedOnes)
{
    Twice = new TIntegerField(DataSet);
    Twice->SetFieldName(QStringLiteral("Twice"));
    Twice->SetFieldKind(fkCalculated);
    Twice->SetDataSet(DataSet);

    // By default the persistent field keeps the others from being created.
    Open(2);
    // With only Twice persistent and the default auto-create mode, neither ID nor Name is created.
    EXPECT_EQ(DataSet->FieldCount(), 1);
    EXPECT_EQ(DataSet->FindField(QStringLiteral("ID")), nullptr);
    DataSet->Close();

    // acCombineComputed adds the data fields beside the calculated one, and poFirst puts them in
    // front, so the order becomes ID, Name, Twice.
    DataSet->FieldOptions()->SetAutoCreateMode(acCombineComputed);
    DataSet->FieldOptions()->SetPositionMode(poFirst);
    DataSet->OnCalcFields = [&](TDataSet* ds) { Twice->SetAsInteger(ds->FieldByName(QStringLiteral("ID"))->AsInteger() * 2); };
    Open(2);
    ASSERT_EQ(DataSet->FieldCount(), 3);
    EXPECT_EQ(DataSet->Fields()->Fields(2), Twice);
    EXPECT_EQ(DataSet->Fields()->Fields(0)->FieldName(), QStringLiteral("ID"));
    EXPECT_EQ(Twice->AsInteger(), 2);
    DataSet->Close();
    // Closing destroys the created data fields and keeps only the persistent Twice.
    ASSERT_EQ(DataSet->FieldCount(), 1);
    EXPECT_EQ(DataSet->Fields()->Fields(0), Twice);
}

TEST_F(CalcFixture, LookupFieldsReadTheLookupDataSet)
{
    // codes is owned by Root, so TearDown frees it.
    auto* codes = new TTestDataSet(Root.get());
    codes->Load({{QStringLiteral("Code"), ftInteger}, {QStringLiteral("Title"), ftString, 10}},
                {{1, "One"}, {2, "Two"}});
    MakeFields();
    auto* title = new TStringField(DataSet);
    title->SetFieldName(QStringLiteral("Title"));
    title->SetFieldKind(fkLookup);
    title->SetLookupDataSet(codes);
    title->SetKeyFields(QStringLiteral("ID"));
    title->SetLookupKeyFields(QStringLiteral("Code"));
    title->SetDataSet(DataSet);

    // Without a lookup result field, opening fails with this message.
    EXPECT_EQ(ErrorOf([&] { Open(3); }), QStringLiteral("Lookup information for field 'Title' is incomplete"));
    title->SetLookupResultField(QStringLiteral("Title"));
    Open(3);
    EXPECT_EQ(title->AsString(), QStringLiteral("One"));
    DataSet->Next();
    EXPECT_EQ(title->AsString(), QStringLiteral("Two"));
    DataSet->Next();
    // The third row has ID 3, and no code matches it, so the lookup gives null.
    EXPECT_TRUE(title->IsNull());
    DataSet->Edit();
    // Changing the key field during editing looks the title up again.
    Id->SetAsInteger(1);
    EXPECT_EQ(title->AsString(), QStringLiteral("One"));
    DataSet->Cancel();
    // The lookup dataset cannot be changed while DataSet is open.
    EXPECT_EQ(ErrorOf([&] { title->SetLookupDataSet(DataSet); }),
              QStringLiteral("Cannot perform this operation on an open dataset"));
}

// Watches for the freeing of a component.
class TWatcher : public TComponent
{
public:
    using TComponent::TComponent;
    // Set to the last component that sent an opRemove notification to this watcher.
    TComponent* Removed = nullptr;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override
    {
        // The base handler runs first, so the component keeps its normal handling of
        // notifications.
        TComponent::Notification(AComponent, Operation);
        if (Operation == opRemove)
            Removed = AComponent;
    }
};

TEST_F(FieldFixture, NestedDataSetsAreCreatedByTheParentAndFollowItsRecord)
{
    DataSet->SetObjectView(true);
    // A parent record with ID n gets n nested rows, with Item "item" + n + "." + i and Qty i, for
    // i from 0 to n - 1.
    DataSet->NestedRows = [](TTestDataSet* parent) {
        const int id = parent->FieldByName(QStringLiteral("ID"))->AsInteger();
        std::vector<TTestDataSet::TRow> rows;
        for (int i = 0; i < id; ++i)
            rows.push_back({Variant(QStringLiteral("item%1.%2").arg(id).arg(i)), Variant(i)});
        return rows;
    };
    Link.SetBufferCount(1);
    DataSet->Load({{QStringLiteral("ID"), ftInteger},
                   {QStringLiteral("Lines"), ftDataSet, 0, false,
                    {{QStringLiteral("Item"), ftString, 12}, {QStringLiteral("Qty"), ftInteger}}}},
                  NumberRows(3));
    auto* lines = As<TDataSetField>(DataSet->FieldByName(QStringLiteral("Lines")));
    TDataSet* nested = lines->NestedDataSet();
    ASSERT_NE(nested, nullptr);
    // One ftDataSet field gives exactly one nested dataset, and the parent owns it.
    EXPECT_EQ(DataSet->NestedCreated, 1);
    EXPECT_EQ(nested->Owner(), DataSet);
    EXPECT_EQ(nested->DataSetField(), lines);
    EXPECT_EQ(lines->NestedDataSet(), nested);
    EXPECT_EQ(DataSet->NestedDataSetCount(), 1);
    ASSERT_TRUE(nested->Active());
    // The first parent row has ID 1, so the nested dataset holds one row.
    EXPECT_EQ(nested->RecordCount(), 1);
    EXPECT_EQ(nested->FieldByName(QStringLiteral("Item"))->AsString(), QStringLiteral("item1.0"));

    auto* typed = static_cast<TTestDataSet*>(nested);
    // Scrolling the parent sends deParentScroll, and the nested dataset reopens for ID 2, so it
    // then holds two rows.
    DataSet->Next();
    EXPECT_EQ(typed->ParentScrolls, 1);
    EXPECT_EQ(nested->RecordCount(), 2);
    EXPECT_EQ(nested->FieldByName(QStringLiteral("Item"))->AsString(), QStringLiteral("item2.0"));

    // The parent posts a pending edit of its nested dataset before moving on.
    nested->Edit();
    nested->FieldByName(QStringLiteral("Qty"))->SetAsInteger(7);
    DataSet->Next();
    EXPECT_EQ(nested->State(), dsBrowse);

    // The nested dataset goes with the automatically created field.
    TWatcher watcher(nullptr);
    // FreeNotification makes the nested dataset tell watcher when it goes; closing DataSet
    // destroys the default Lines field and, with it, the nested dataset.
    nested->FreeNotification(&watcher);
    DataSet->Close();
    EXPECT_EQ(watcher.Removed, nested);
    EXPECT_EQ(DataSet->NestedDataSetCount(), 0);
}

}  // namespace

// Payloads of the container and standard-control kinds: stored layout, round trips through the
// stream and the text form, damaged input, versions and the defaults of new objects.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QJsonDocument>
#include <functional>
#include <limits>

#include "TestSupport.h"
#include "model/PayloadsStandard.h"

namespace {

// Builds expected stored bytes independently of the code under test.
class TBytes : public TBytesOf<TBytes> {
 public:
  // Appends the background block in the order the stored form keeps it: its own version word,
  // which is always zero here, then the picture and the caption. Each enum follows as one byte and
  // each colour as a 32-bit word. A panel layout calls this right after the panel's own version
  // word, so a panel's bytes start with two zero words. DefaultBlockBytes and
  // BlockWithPictureFieldByField check the same order against literal hex, so this helper is not
  // its own only witness.
  TBytes& Back(const TPanelBack& b) {
    return I32(0)
        .Pic(b.Picture)
        .Str(b.Caption)
        .E8(b.Alignment)
        .E8(b.Layout)
        .E8(b.BackImageStyle)
        .E8(b.GradientStyle)
        .U32(b.GradientColor)
        .E8(b.Border)
        .E8(b.BorderStyle)
        .U32(b.HighlightColor)
        .U32(b.ShadowColor);
  }
};

// Serialises a payload through its own Write. The round-trip tests use the result both as the
// value to read back and as the value to compare against after a second write.
QByteArray Bytes(const TObjectPayload& p) {
  return WriteBytes([&](TStream& s) { return p.Write(s); });
}

// Reads bytes into the payload; returns the result, the recorded error and the bytes left.
template <class P>
TReadResult ReadInto(const QByteArray& bytes, P& payload) {
  // The payload's own Read does the parsing. ReadBytesWith supplies the stream and reports how
  // many bytes the read left unconsumed, which the tests use to check that a payload stops exactly
  // at its last field.
  return ReadBytesWith(bytes, [&](TStream& s) { return payload.Read(s); });
}

// Sample values, each different from every default.
TFont SampleFont(int n) { return TFont{QStringLiteral("Arial %1").arg(n), 0x00123456u + n, -13 - n, 0xEE, 0xF5}; }
// The tag byte varies the data, so two sample pictures built with different tags never compare
// equal.
TPicture SamplePicture(char tag) { return TPicture{TGraphicKind::Png, QByteArray("\x89PNG fake ") + tag}; }

// Sets every stored field of the background block to something other than its default. The
// defaults are taCenter, tlCenter, psStretch, gsNone, a black gradient, pbbBox and pbbsRaised, as
// DefaultBlockBytes shows. PaintGrid is left alone because it is neither stored nor compared, so
// changing it would prove nothing in the round trips.
TPanelBack SampleBack() {
  TPanelBack b;
  b.Picture = TPicture{TGraphicKind::JPEG, QByteArray("\xFF\xD8 jpeg", 7)};
  b.Caption = QStringLiteral("Back \u00e9");
  b.Alignment = static_cast<TAlignment>(0x7F);  // unknown ordinals must survive too
  b.Layout = tlBottom;
  b.BackImageStyle = psAutoSize;
  b.GradientStyle = gsLeftRightMiddle;
  b.GradientColor = 0x00ABCDEF;
  b.Border = pbbBottomLine;
  b.BorderStyle = pbbsFlat;
  b.HighlightColor = 0xFFFFFFFF;
  b.ShadowColor = 0x00000001;
  return b;
}

// One row of the parameterised suite. WriteCode and ReadCode are the error codes expected when the
// payload's own fields fail to write or read; failures inside nested records report those records'
// codes instead. Sample and Layout belong together: Layout must describe exactly the bytes of the
// object that Sample builds.
struct TKindCase {
  const char* Name;
  TObjectType Kind;
  int WriteCode, ReadCode;
  std::function<std::unique_ptr<TObjectPayload>()> Sample;  // every stored field non-default
  std::function<QByteArray(const TObjectPayload&)> Layout;  // the sample's expected stored bytes
};

// Google Test calls this to name the parameter in failure messages. Without it, the struct would
// be printed as raw bytes, which includes the std::function members.
void PrintTo(const TKindCase& c, std::ostream* os) { *os << c.Name; }

// Takes Kind from a default-constructed P, so a row cannot claim a kind that disagrees with its
// class. The typed fill and layout lambdas are wrapped into the type-erased row.
template <class P>
TKindCase Case(const char* name, int writeCode, int readCode, std::function<void(P&)> fill,
               std::function<void(TBytes&, const P&)> layout) {
  return TKindCase{name,
                   P().Kind(),
                   writeCode,
                   readCode,
                   [fill] {
                     // Each call builds a new payload, so the tests can change one sample freely
                     // without touching another.
                     auto p = std::make_unique<P>();
                     fill(*p);
                     return std::unique_ptr<TObjectPayload>(std::move(p));
                   },
                   [layout](const TObjectPayload& p) {
                     TBytes b;
                     // A dynamic_cast to a reference throws std::bad_cast on a payload of another
                     // class. A row whose Layout is handed the wrong kind therefore fails loudly
                     // instead of reading unrelated fields.
                     layout(b, dynamic_cast<const P&>(p));
                     return b.B;
                   }};
}

// The table is a function-local static, built once on first use. INSTANTIATE_TEST_SUITE_P calls
// this function while registering tests, so the table exists before any test runs.
const std::vector<TKindCase>& KindCases() {
  static const std::vector<TKindCase> cases{
      Case<TPanelPayload>(
          "Panel", 4089, 4090,
          [](TPanelPayload& p) {
            p.PanelBack = SampleBack();
            p.Color = 0x00010203;
            p.BorderStyle = TBorderStyle::bsSingle;
            p.Font = SampleFont(1);
          },
          [](TBytes& b, const TPanelPayload& p) {
            // The panel's version word comes first, then the whole background block with its own
            // zero version, then the panel's colour, its border style as one byte and its font.
            b.I32(0).Back(p.PanelBack).U32(p.Color).E8(p.BorderStyle).Font(p.Font);
          }),
      Case<TTabNotebookPayload>(
          "TabNotebook", 4085, 4086,
          [](TTabNotebookPayload& p) {
            p.Font = SampleFont(2);
            p.Color = 0x00111111;
            p.IconWidth = 32;
            // The most negative 32-bit value makes sure the icon height keeps its sign and its
            // full width through the stream and the text form.
            p.IconHeight = std::numeric_limits<int32_t>::min();
            p.DefaultActivePageIndex = 2;
            p.TabStop = false;
          },
          [](TBytes& b, const TTabNotebookPayload& p) {
            // TabStop is false in the sample, so its byte is 0; the default must be true for the
            // field to count as changed.
            b.I32(0).Font(p.Font).U32(p.Color).I32(p.IconWidth).I32(p.IconHeight).I32(p.DefaultActivePageIndex).U8(0);
          }),
      Case<TTabSheetPayload>(
          "TabSheet", 4083, 4084,
          [](TTabSheetPayload& p) {
            p.Caption = QStringLiteral("Sheet");
            p.Icon = TPicture{TGraphicKind::Icon, QByteArray("\0\0\1\0", 4)};
          },
          [](TBytes& b, const TTabSheetPayload& p) { b.I32(0).Str(p.Caption).Pic(p.Icon); }),
      Case<TGroupBoxPayload>(
          "GroupBox", 4081, 4082,
          [](TGroupBoxPayload& p) {
            p.Caption = QStringLiteral("Group");
            p.Font = SampleFont(3);
            p.Color = 0x00222222;
          },
          [](TBytes& b, const TGroupBoxPayload& p) { b.I32(0).Str(p.Caption).Font(p.Font).U32(p.Color); }),
      Case<TScrollBoxPayload>(
          "ScrollBox", 4067, 4068,
          [](TScrollBoxPayload& p) {
            p.Color = 0x00333333;
            // 0xFE is not a named border style. The layout expects that raw ordinal back, so enums
            // are stored as plain bytes without any range check on write.
            p.BorderStyle = static_cast<TBorderStyle>(0xFE);
            p.Font = SampleFont(4);
          },
          [](TBytes& b, const TScrollBoxPayload& p) { b.I32(0).U32(p.Color).U8(0xFE).Font(p.Font); }),
      Case<TSplitterPayload>(
          "Splitter", 4079, 4080,
          [](TSplitterPayload& p) {
            p.AutoSnap = false;
            p.Beveled = true;
            p.Color = 0x00444444;
            p.MinSize = 30;
            p.ResizeStyle = rsPattern;
          },
          [](TBytes& b, const TSplitterPayload& p) { b.I32(0).U8(0).U8(1).U32(p.Color).I32(30).U8(3); }),
      Case<TStandardButtonPayload>(
          "StandardButton", 4077, 4078,
          [](TStandardButtonPayload& p) {
            p.Caption = QStringLiteral("&OK");
            p.Font = SampleFont(5);
            p.Cancel = true;
            p.Default = true;
            p.TabStop = false;
            p.WordWrap = true;
          },
          [](TBytes& b, const TStandardButtonPayload& p) {
            // The four flags follow the font in this order: Cancel, Default, TabStop, WordWrap.
            // Set to true, true, false, true, they give the bytes 1, 1, 0, 1.
            b.I32(0).Str(p.Caption).Font(p.Font).U8(1).U8(1).U8(0).U8(1);
          }),
      Case<TImageButtonPayload>(
          "ImageButton", 4001, 4002,
          [](TImageButtonPayload& p) {
            p.Caption = QStringLiteral("Go");
            p.Font = SampleFont(6);
            p.FontOver = SampleFont(7);
            p.Image = SamplePicture('a');
            p.ImageOver = TPicture{TGraphicKind::GIF, QByteArray("GIF89a")};
            p.Hint = QStringLiteral("tip");
            // A negative value is used because the cursor is stored as a 16-bit signed word (I16
            // in the layout). The text-form test rejects 40000 for the same reason: it does not
            // fit in 16 bits.
            p.Cursor = -21;
            p.ButtonStyle = TButtonStyle::bsTransparent;
            p.Margin = -1;
            p.Layout = ilCenterStretch;
            p.Space = 1234567;
            p.Slide = false;
          },
          [](TBytes& b, const TImageButtonPayload& p) {
            // The cursor takes two bytes, bsTransparent is ordinal 4 and ilCenterStretch is
            // ordinal 5. Margin and Space are full 32-bit words, and Slide false is 0.
            b.I32(0)
                .Str(p.Caption)
                .Font(p.Font)
                .Font(p.FontOver)
                .Pic(p.Image)
                .Pic(p.ImageOver)
                .Str(p.Hint)
                .I16(-21)
                .U8(4)
                .I32(-1)
                .U8(5)
                .I32(1234567)
                .U8(0);
          }),
      Case<TSimpleTextPayload>(
          "SimpleText", 4073, 4074,
          [](TSimpleTextPayload& p) {
            p.Caption = QStringLiteral("Label");
            p.Font = SampleFont(8);
            p.Alignment = taRightJustify;
            // 0xFF is outside the named layouts, so this checks that an unknown ordinal is carried
            // through unchanged.
            p.Layout = static_cast<TTextLayout>(0xFF);
            p.Color = 0x00555555;
            p.Transparent = false;
          },
          [](TBytes& b, const TSimpleTextPayload& p) {
            b.I32(0).Str(p.Caption).Font(p.Font).U8(1).U8(0xFF).U32(p.Color).U8(0);
          }),
      Case<TMultilineTextPayload>(
          "MultilineText", 4073, 4074,
          [](TMultilineTextPayload& p) {
            // Every animation field gets a non-default value, so the version 1 animation block is
            // fully exercised.
            p.AnimActive = true;
            p.AnimStyle = masScroll;
            p.AnimStep = 3;
            p.AnimInterval = 40;
            p.AnimDelay = 500;
            p.AnimFromBottom = false;
            p.AnimRepeatCount = std::numeric_limits<int32_t>::max();
            p.Caption = QStringLiteral("Line 1\r\nLine 2");
            p.Font = SampleFont(9);
            p.Alignment = taCenter;
            p.Layout = tlCenter;
            p.Color = 0x00666666;
            p.Transparent = false;
          },
          [](TBytes& b, const TMultilineTextPayload& p) {
            // The multiline payload writes version 1. Its animation block comes before the
            // caption: the active flag as a byte, then style (masScroll is 1), step, interval and
            // delay as 32-bit words, then the from-bottom byte and the repeat count.
            b.I32(1).U8(1).I32(1).I32(3).I32(40).I32(500).U8(0).I32(std::numeric_limits<int32_t>::max());
            // After the animation block the layout matches the simple text one: taCenter is 2,
            // tlCenter is 1, then the colour and Transparent false as 0.
            b.Str(p.Caption).Font(p.Font).U8(2).U8(1).U32(p.Color).U8(0);
          }),
      Case<TImagePayload>(
          "Image", 4075, 4076,
          [](TImagePayload& p) {
            p.Picture = SamplePicture('i');
            p.AutoSize = true;
            p.Center = true;
            p.Stretch = true;
            p.Transparent = true;
          },
          [](TBytes& b, const TImagePayload& p) { b.I32(0).Pic(p.Picture).U8(1).U8(1).U8(1).U8(1); }),
      Case<TBevelPayload>(
          "Bevel", 4065, 4066,
          [](TBevelPayload& p) {
            p.Style = TBevelStyle::bsRaised;
            p.Shape = TBevelShape::bsSpacer;
            p.HighlightColor = 0x00777777;
            p.ShadowColor = 0x00888888;
          },
          [](TBytes& b, const TBevelPayload& p) { b.I32(0).U8(1).U8(6).U32(p.HighlightColor).U32(p.ShadowColor); }),
      Case<TMemoPayload>(
          "Memo", 4071, 4072,
          [](TMemoPayload& p) {
            p.Lines = QStringLiteral("a\r\nb\r\n");
            p.Font = SampleFont(10);
            p.Alignment = taRightJustify;
            p.WordWrap = false;
            p.ScrollBars = ssBoth;
            p.Color = 0x00999999;
            p.BorderStyle = TBorderStyle::bsNone;
            p.TabStop = true;
          },
          [](TBytes& b, const TMemoPayload& p) {
            // The lines are stored as one string. Then come taRightJustify as 1, WordWrap false as
            // 0 and ssBoth as 3, the colour, bsNone as 0 and TabStop as 1.
            b.I32(0).Str(p.Lines).Font(p.Font).U8(1).U8(0).U8(3).U32(p.Color).U8(0).U8(1);
          }),
      Case<TRichTextPayload>(
          "RichText", 4069, 4070,
          [](TRichTextPayload& p) {
            // The explicit length of 15 keeps the embedded zero byte and the 0xFF byte. Without
            // it, the QByteArray would stop at the first zero byte and the document would be cut
            // short.
            p.Document = QByteArray("{\\rtf1\\ansi \0\xFF}", 15);
            p.Font = SampleFont(11);
            p.Alignment = taCenter;
            p.WordWrap = false;
            p.PlainText = true;
            p.ScrollBars = ssHorizontal;
            p.Color = 0x00AAAAAA;
            p.BorderStyle = TBorderStyle::bsNone;
            p.TabStop = true;
          },
          [](TBytes& b, const TRichTextPayload& p) {
            // The document is stored as a 32-bit length followed by the raw bytes, with no
            // terminator. Then come the font, taCenter as 2, WordWrap 0, PlainText 1, ssHorizontal
            // 1, the colour, bsNone 0 and TabStop 1.
            b.I32(0).I32(15).Block(p.Document).Font(p.Font).U8(2).U8(0).U8(1).U8(1).U32(p.Color).U8(0).U8(1);
          }),
  };
  return cases;
}

class PayloadsStandardKinds : public ::testing::TestWithParam<TKindCase> {};

// Every value of the sample differs from the fresh payload's, nested objects field by field, so
// the round trips below exercise every stored field.
void ExpectAllDiffer(const QJsonObject& sample, const QJsonObject& fresh, const QString& path) {
  // Equal key sets show that the sample and a fresh payload expose the same fields. An object
  // under "Picture" is compared whole, so it only has to differ somewhere rather than in each of
  // its members.
  EXPECT_EQ(sample.keys(), fresh.keys()) << path.toStdString();
  for (const QString& key : sample.keys()) {
    const QJsonValue a = sample.value(key), b = fresh.value(key);
    if (a.isObject() && b.isObject() && key != QLatin1String("Picture"))
      ExpectAllDiffer(a.toObject(), b.toObject(), path + u'.' + key);
    else
      EXPECT_NE(a, b) << (path + u'.' + key).toStdString();
  }
}

// The JSON comparison finds fields the sample forgot to change. The two Equals checks show that
// Equals notices the difference whichever object it is called on.
TEST_P(PayloadsStandardKinds, SampleDiffersFromDefaultsInEveryField) {
  const auto sample = GetParam().Sample();
  const auto fresh = NewStandardPayload(GetParam().Kind);
  ASSERT_TRUE(fresh);
  ExpectAllDiffer(sample->ToJson(), fresh->ToJson(), QString::fromLatin1(GetParam().Name));
  EXPECT_FALSE(sample->Equals(*fresh));
  EXPECT_FALSE(fresh->Equals(*sample));
}

// Both sides are compared as spaced hex text, so a mismatch prints the two byte sequences in a
// readable form.
TEST_P(PayloadsStandardKinds, StoredLayoutIsExact) {
  const auto sample = GetParam().Sample();
  EXPECT_EQ(Bytes(*sample).toHex(' ').toStdString(), GetParam().Layout(*sample).toHex(' ').toStdString());
}

// The four extra bytes stand for data that follows the payload in a larger stream. Left equal to 4
// shows that Read stops exactly at its last field.
TEST_P(PayloadsStandardKinds, StreamRoundTripKeepsEveryByte) {
  const auto sample = GetParam().Sample();
  const QByteArray bytes = Bytes(*sample);
  auto back = NewStandardPayload(GetParam().Kind);
  // Trailing bytes belong to whatever follows the payload and must stay unread.
  const TReadResult r = ReadInto(bytes + "tail", *back);
  ASSERT_TRUE(r.Ok);
  EXPECT_EQ(r.Left, 4);
  EXPECT_TRUE(back->Equals(*sample));
  // Writing the read-back object again must give the same bytes, so the read lost nothing,
  // including the unknown enum ordinals in the samples.
  EXPECT_EQ(Bytes(*back), bytes);
  EXPECT_EQ(back->Kind(), GetParam().Kind);

  // A clone must equal the sample and must write the same bytes.
  const auto clone = sample->Clone();
  EXPECT_TRUE(clone->Equals(*sample));
  EXPECT_EQ(Bytes(*clone), bytes);
}

// Going through QJsonDocument text, rather than passing the object directly, also covers number
// and string conversions that happen only in the text form.
TEST_P(PayloadsStandardKinds, JsonRoundTripKeepsEveryByte) {
  const auto sample = GetParam().Sample();
  // Through the text itself, as a file would carry it.
  const QByteArray text = QJsonDocument(sample->ToJson()).toJson();
  auto back = NewStandardPayload(GetParam().Kind);
  QString error;
  ASSERT_TRUE(back->FromJson(QJsonDocument::fromJson(text).object(), error)) << error.toStdString();
  EXPECT_TRUE(back->Equals(*sample));
  EXPECT_EQ(Bytes(*back), Bytes(*sample));
}

// Every prefix shorter than the full payload must fail with a stream error and one of the listed
// codes. The payload must stay equal to a fresh one, so a failed read changes nothing it had
// already reached. The codes list covers nested records because a cut inside them reports their
// own code.
TEST_P(PayloadsStandardKinds, EveryTruncationFailsCleanly) {
  const auto sample = GetParam().Sample();
  const QByteArray bytes = Bytes(*sample);
  const auto fresh = NewStandardPayload(GetParam().Kind);
  // A cut inside a nested record keeps that record's own code.
  const std::vector<int> codes{GetParam().ReadCode, PayloadCodes::PanelBackRead, StreamCodes::PictureRead,
                               StreamCodes::FontRead, StreamCodes::StringRead};
  // Length 0 is included, so an empty input is tested too.
  for (int n = 0; n < bytes.size(); ++n) {
    auto p = NewStandardPayload(GetParam().Kind);
    const TReadResult r = ReadInto(bytes.left(n), *p);
    ASSERT_FALSE(r.Ok) << "cut at " << n;
    ASSERT_EQ(r.Error.Kind, TErrorKind::Stream) << "cut at " << n;
    ASSERT_NE(std::find(codes.begin(), codes.end(), r.Error.Code), codes.end())
        << "cut at " << n << " code " << r.Error.Code;
    ASSERT_TRUE(p->Equals(*fresh)) << "cut at " << n << " changed the payload";
  }
  // A cut inside the version word names the payload itself.
  auto p = NewStandardPayload(GetParam().Kind);
  // Three bytes cut inside the first four-byte word, before any nested record starts, so only the
  // payload's own read code fits.
  EXPECT_EQ(ReadInto(bytes.left(3), *p).Error.Code, GetParam().ReadCode);
}

TEST_P(PayloadsStandardKinds, UnknownVersionIsRefusedAsDataVersion) {
  // The multiline payload accepts versions 0 and 1, so 2 is its first unknown version. Every other
  // kind here accepts only 0, so 1 is unknown for them.
  const int32_t version = GetParam().Kind == otMultilineText ? 2 : 1;
  QByteArray bytes = Bytes(*GetParam().Sample());
  // Only the version word is replaced; the rest of the valid bytes stay. The refusal must
  // therefore come from the version alone.
  bytes.replace(0, 4, TBytes().I32(version).B);
  auto p = NewStandardPayload(GetParam().Kind);
  const TReadResult r = ReadInto(bytes, *p);
  EXPECT_FALSE(r.Ok);
  EXPECT_EQ(r.Error.Kind, TErrorKind::DataVersion);
  EXPECT_EQ(r.Error.Message(), ErrorTexts::DataVersion);
  // A version refusal carries code 0, unlike stream failures, which carry a read code.
  EXPECT_EQ(r.Error.Code, 0);
  // A negative version must be refused as well.
  bytes.replace(0, 4, TBytes().I32(-1).B);
  EXPECT_EQ(ReadInto(bytes, *p).Error.Kind, TErrorKind::DataVersion);
}

// A device that takes only so many bytes, like a full disk.
class TLimitedDevice : public QIODevice {
 public:
  // The device is opened for writing as soon as it is made, so a TStream can use it at once.
  explicit TLimitedDevice(qint64 limit) : FLimit(limit) { open(QIODevice::WriteOnly); }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char*, qint64 len) override {
    // A chunk that would pass the limit is refused whole with -1, not accepted in part. The first
    // write that crosses the limit therefore fails outright.
    if (FWritten + len > FLimit) return -1;
    FWritten += len;
    return len;
  }

 private:
  qint64 FLimit;
  qint64 FWritten = 0;
};

// For each byte limit below the full size, Write must return false and record one of the listed
// codes. Limit 0 fails on the very first word, so the code must be the payload's own write code. A
// limit equal to the full size must succeed, so the whole payload fits in exactly that many bytes.
TEST_P(PayloadsStandardKinds, EveryFailedWriteReportsFalseWithItsCode) {
  const auto sample = GetParam().Sample();
  const qint64 size = Bytes(*sample).size();
  const std::vector<int> codes{GetParam().WriteCode, PayloadCodes::PanelBackWrite, StreamCodes::PictureWrite,
                               StreamCodes::FontWrite, StreamCodes::StringWrite};
  for (qint64 limit = 0; limit < size; ++limit) {
    TLimitedDevice device(limit);
    TStream s(&device);
    ASSERT_FALSE(sample->Write(s)) << "limit " << limit;
    ASSERT_NE(std::find(codes.begin(), codes.end(), s.Error().Code), codes.end()) << "limit " << limit;
  }
  TLimitedDevice none(0);
  TStream s(&none);
  EXPECT_FALSE(sample->Write(s));
  EXPECT_EQ(s.Error().Code, GetParam().WriteCode);
  TLimitedDevice enough(size);
  TStream t(&enough);
  EXPECT_TRUE(sample->Write(t));
}

// Tests are named after the row's Name, so a failure reads, for example,
// PayloadsStandardKinds.StoredLayoutIsExact/Panel.
INSTANTIATE_TEST_SUITE_P(All, PayloadsStandardKinds, ::testing::ValuesIn(KindCases()),
                         [](const auto& info) { return std::string(info.param.Name); });

// ---- the background block ----

TEST(PayloadsStandardPanelBack, DefaultBlockBytes) {
  // The caption "Panel" is stored as a character count of 5 followed by one little-endian 16-bit
  // unit per character, so it takes 4 + 10 bytes. Because the count is in characters, an empty
  // caption is a single zero word.
  EXPECT_EQ(WriteBytes([](TStream& s) { return TPanelBack().Write(s); }).toHex(' ').toStdString(),
            Hex("00000000"                           // version
                "00000000"                           // no picture
                "05000000 5000 6100 6e00 6500 6c00"  // "Panel"
                "02 01 02 00"                        // taCenter, tlCenter, psStretch, gsNone
                "00000000"                           // gradient colour black
                "01 02"                              // pbbBox, pbbsRaised
                "140000FF 100000FF"                  // button highlight, button shadow
                )
                .toHex(' ')
                .toStdString());
}

// A picture is stored as a class-name string, here the seven characters shown, then a byte count
// and the raw data. GradientColor 0x00C08040 appears as 40 80 C0 00, least significant byte first.
TEST(PayloadsStandardPanelBack, BlockWithPictureFieldByField) {
  TPanelBack b;
  // The bitmap data is only two bytes long, which keeps the expected hex short and its length word
  // easy to check.
  b.Picture = TPicture{TGraphicKind::Bitmap, QByteArray("BM", 2)};
  b.Caption.clear();
  b.Alignment = taRightJustify;
  b.Layout = tlBottom;
  b.BackImageStyle = psTile;
  b.GradientStyle = gsMiddleLeftRight;
  b.GradientColor = 0x00C08040;
  b.Border = pbbFrame;
  b.BorderStyle = pbbsLowered;
  b.HighlightColor = 0x00FFFFFF;
  b.ShadowColor = 0x00808080;
  EXPECT_EQ(WriteBytes([&](TStream& s) { return b.Write(s); }).toHex(' ').toStdString(),
            Hex("00000000"
                "07000000 5400 4200 6900 7400 6d00 6100 7000"  // "TBitmap"
                "02000000 424d"                                // 2 bytes
                "00000000"                                     // empty caption
                "01 02 03 06 40 80 C0 00 02 01 FFFFFF00 80808000")
                .toHex(' ')
                .toStdString());
}

// PaintGrid is not part of the stored form. Reading keeps the target's true value, Equals ignores
// the difference from the false in the stored object, and the text form leaves it out.
TEST(PayloadsStandardPanelBack, GridSettingSurvivesReadingAndIsNotCompared) {
  TPanelPayload stored;
  stored.PanelBack.Caption = QStringLiteral("Stored");
  TPanelPayload target;
  target.PanelBack.PaintGrid = true;
  ASSERT_TRUE(ReadInto(Bytes(stored), target).Ok);
  EXPECT_TRUE(target.PanelBack.PaintGrid);
  EXPECT_EQ(target.PanelBack.Caption, QStringLiteral("Stored"));
  EXPECT_TRUE(target.Equals(stored));
  EXPECT_FALSE(target.ToJson().value(QStringLiteral("PanelBack")).toObject().contains(QStringLiteral("PaintGrid")));
}

// ---- multiline text versions ----

TEST(PayloadsStandardMultilineText, Version0ReadsWithAnimationFieldsKept) {
  // A version 0 multiline payload has no animation block: the caption follows the version word
  // directly. After the font come 2 for taCenter, 2 for tlBottom, the colour 0x123 and Transparent
  // 0.
  const TFont font = SampleFont(1);
  const QByteArray v0 = TBytes().I32(0).Str(QStringLiteral("Hi")).Font(font).U8(2).U8(2).U32(0x123).U8(0).B;

  TMultilineTextPayload fresh;
  ASSERT_TRUE(ReadInto(v0, fresh).Ok);
  EXPECT_EQ(fresh.Caption, QStringLiteral("Hi"));
  EXPECT_EQ(fresh.Font, font);
  EXPECT_EQ(fresh.Alignment, taCenter);
  EXPECT_EQ(fresh.Layout, tlBottom);
  EXPECT_EQ(fresh.Color, 0x123u);
  EXPECT_FALSE(fresh.Transparent);
  // The comparison object differs from a fresh one only in the fields the version 0 bytes carry,
  // so the animation fields must have stayed at their defaults.
  EXPECT_TRUE(fresh.Equals([] {
    TMultilineTextPayload e;  // animation at the defaults
    e.Caption = QStringLiteral("Hi");
    e.Font = SampleFont(1);
    e.Alignment = taCenter;
    e.Layout = tlBottom;
    e.Color = 0x123;
    e.Transparent = false;
    return e;
  }()));
  // Written back it is a version 1 payload carrying the default animation.
  TBytes v1;
  v1.I32(1).U8(0).I32(0).I32(1).I32(25).I32(2000).U8(1).I32(0);  // the animation defaults
  v1.Str(QStringLiteral("Hi")).Font(font).U8(2).U8(2).U32(0x123).U8(0);
  // Writing always produces version 1. The animation defaults are written as active 0, style 0,
  // step 1, interval 25, delay 2000, from-bottom 1 and repeat count 0.
  EXPECT_EQ(Bytes(fresh).toHex(' ').toStdString(), v1.B.toHex(' ').toStdString());

  // Read over an existing object, a version 0 payload leaves its animation alone.
  TMultilineTextPayload animated;
  animated.AnimActive = true;
  animated.AnimDelay = 7;
  // Read assigns only the fields that the stored version holds. Fields that version 0 lacks keep
  // whatever the object already had.
  ASSERT_TRUE(ReadInto(v0, animated).Ok);
  EXPECT_TRUE(animated.AnimActive);
  EXPECT_EQ(animated.AnimDelay, 7);
}

// ---- damaged counts ----

TEST(PayloadsStandardDamaged, HugeCountsFailBeforeAllocating) {
  // Each case declares a count larger than the bytes that follow. The read must fail with the
  // given code and leave the payload equal to a fresh one.
  struct TCase {
    const char* Name;
    TObjectType Kind;
    QByteArray Bytes;
    int Code;
  };
  // For the panel, the bytes are the panel's version, the background's version and an empty
  // picture class, then a caption length far past the end. The document length case reports 4070,
  // the rich text payload's own read code, because the document is one of the payload's own fields
  // rather than a nested record.
  const TCase cases[] = {
      {"caption length", otGroupBox, TBytes().I32(0).I32(0x7FFFFFFF).U8('A').B, StreamCodes::StringRead},
      {"picture bytes", otImage, TBytes().I32(0).Str(QStringLiteral("TPngImage")).I32(0x7FFFFFF0).U8(1).B,
       StreamCodes::PictureRead},
      {"unknown picture class", otTabSheet, TBytes().I32(0).Str(QString()).Str(QStringLiteral("TFoo")).I32(0).B,
       StreamCodes::PictureRead},
      {"document length", otRichText, TBytes().I32(0).I32(0x7FFFFFF0).Block("{\\rtf1}").B, 4070},
      {"background caption", otPanel, TBytes().I32(0).I32(0).I32(0).I32(0x40000000).B, StreamCodes::StringRead},
      {"font name", otScrollBox, TBytes().I32(0).U32(0).U8(0).I32(0x10000000).B, StreamCodes::StringRead},
      {"font cut after its name", otScrollBox, TBytes().I32(0).U32(0).U8(0).Str(QStringLiteral("A")).U32(0).B,
       StreamCodes::FontRead},
  };
  // Each case gets a fresh payload, so a partial change from an earlier case cannot hide a later
  // failure.
  for (const auto& c : cases) {
    auto p = NewStandardPayload(c.Kind);
    const TReadResult r = ReadInto(c.Bytes, *p);
    EXPECT_FALSE(r.Ok) << c.Name;
    EXPECT_EQ(r.Error.Code, c.Code) << c.Name;
    EXPECT_TRUE(p->Equals(*NewStandardPayload(c.Kind))) << c.Name;
  }
}

// A zero or negative document length reads as an empty document and consumes no data bytes. Left
// equal to 0 shows the remaining fields were read straight after the length word.
TEST(PayloadsStandardRichText, DocumentLengthsZeroAndNegativeReadAsEmpty) {
  TRichTextPayload sample;
  // The default document is empty, so its eight leading bytes are the version and a zero length;
  // what follows them is the rest of the payload.
  const QByteArray rest = Bytes(sample).mid(8);  // after version and the empty document's length
  for (int32_t n : {0, -5}) {
    TRichTextPayload p;
    // Starting from a non-empty document shows that the read really clears it rather than leaving
    // the old value.
    p.Document = "old";
    const TReadResult r = ReadInto(TBytes().I32(0).I32(n).Block(rest).B, p);
    ASSERT_TRUE(r.Ok) << n;
    EXPECT_TRUE(p.Document.isEmpty()) << n;
    EXPECT_EQ(r.Left, 0) << n;
  }
}

// ---- the text form refuses what it cannot use ----

TEST(PayloadsStandardJson, BadValuesFailAndChangeNothing) {
  struct TCase {
    TObjectType Kind;
    const char* Json;
    const char* Field;
  };
  // The splitter case pairs a bad AutoSnap with a valid MinSize. The payload must still equal a
  // fresh one, so FromJson applies nothing when any field fails.
  const TCase cases[] = {
      {otSimpleText, R"({"Alignment":"taMiddle"})", "Alignment"},
      {otSimpleText, R"({"Alignment":256})", "Alignment"},
      {otBevel, R"({"HighlightColor":"red"})", "HighlightColor"},
      {otPanel, R"({"PanelBack":5})", "PanelBack"},
      {otPanel, R"({"PanelBack":{"Border":"pbbCircle"}})", "Border"},
      {otRichText, R"({"Document":"!!not base64"})", "Document"},
      {otMultilineText, R"({"AnimStep":1.5})", "AnimStep"},
      {otImageButton, R"({"Cursor":40000})", "Cursor"},
      {otMemo, R"({"Font":{"Size":"big"}})", "Font"},
      {otTabSheet, R"({"Icon":{"Class":"TFoo","Data":"AAAA"}})", "Icon"},
      {otSplitter, R"({"AutoSnap":1, "MinSize":4})", "AutoSnap"},
  };
  for (const auto& c : cases) {
    auto p = NewStandardPayload(c.Kind);
    QString error;
    EXPECT_FALSE(p->FromJson(QJsonDocument::fromJson(c.Json).object(), error)) << c.Json;
    // The error only has to contain the field name; its wording is not fixed.
    EXPECT_TRUE(error.contains(QLatin1String(c.Field))) << c.Json << " -> " << error.toStdString();
    EXPECT_TRUE(p->Equals(*NewStandardPayload(c.Kind))) << c.Json;
  }
}

// A partial object changes only the fields it names; Style keeps its default. ToJson writes enums
// by their value names and colours as hex strings.
TEST(PayloadsStandardJson, AbsentFieldsKeepTheirValuesAndNamesAreValueNames) {
  TBevelPayload p;
  QString error;
  ASSERT_TRUE(p.FromJson(QJsonDocument::fromJson(R"({"Shape":"bsSpacer"})").object(), error));
  EXPECT_EQ(p.Shape, TBevelShape::bsSpacer);
  EXPECT_EQ(p.Style, TBevelStyle::bsLowered);
  const QJsonObject j = p.ToJson();
  EXPECT_EQ(j.value(QStringLiteral("Style")).toString(), QStringLiteral("bsLowered"));
  EXPECT_EQ(j.value(QStringLiteral("HighlightColor")).toString(), QStringLiteral("0xFF000014"));
}

// ---- new objects ----

TEST(PayloadsStandardNew, KindsOfThisGroupOnly) {
  // These are the fourteen kinds this group creates. Every other ordinal from 0 to 255 must give a
  // null pointer, and each created payload must report the kind it was asked for.
  const std::vector<TObjectType> mine{otPanel,    otTabNotebook,    otTabSheet,    otGroupBox,     otScrollBox,
                                      otSplitter, otStandardButton, otImageButton, otSimpleText,   otImage,
                                      otBevel,    otMemo,           otRichText,    otMultilineText};
  for (int k = 0; k < 256; ++k) {
    const auto kind = static_cast<TObjectType>(k);
    auto p = NewStandardPayload(kind);
    const bool isMine = std::find(mine.begin(), mine.end(), kind) != mine.end();
    EXPECT_EQ(p != nullptr, isMine) << k;
    if (p) {
      EXPECT_EQ(p->Kind(), kind);
    }
  }
  // Two kinds share codes but not classes.
  EXPECT_FALSE(TSimpleTextPayload().Equals(TMultilineTextPayload()));
}

// Every kind is checked for its default size. Check adds the field defaults worth pinning; a null
// Check means only the size is tested.
TEST(PayloadsStandardNew, DefaultsOfEachKind) {
  struct TCase {
    TObjectType Kind;
    QSize Size;
    std::function<void(const TObjectPayload&)> Check;
  };
  const TCase cases[] = {
      {otPanel,
       {193, 193},
       [](const TObjectPayload& o) {
         const auto& p = dynamic_cast<const TPanelPayload&>(o);
         EXPECT_EQ(p.BorderStyle, TBorderStyle::bsNone);
         EXPECT_EQ(p.PanelBack.Caption, QStringLiteral("Panel"));
         EXPECT_EQ(p.PanelBack.Border, pbbBox);
         EXPECT_EQ(p.PanelBack.BackImageStyle, psStretch);
         EXPECT_FALSE(p.PanelBack.PaintGrid);
       }},
      {otTabNotebook,
       {289, 193},
       [](const TObjectPayload& o) {
         EXPECT_EQ(dynamic_cast<const TTabNotebookPayload&>(o).DefaultActivePageIndex, 0);
       }},
      {otTabSheet,
       {289, 193},
       [](const TObjectPayload& o) { EXPECT_TRUE(dynamic_cast<const TTabSheetPayload&>(o).Icon.IsEmpty()); }},
      {otGroupBox, {193, 193}, nullptr},
      {otScrollBox, {289, 193}, nullptr},
      {otSplitter,
       {5, 100},
       [](const TObjectPayload& o) {
         const auto& p = dynamic_cast<const TSplitterPayload&>(o);
         EXPECT_EQ(p.ResizeStyle, rsUpdate);
         EXPECT_EQ(p.MinSize, 1);
       }},
      {otStandardButton, {97, 25}, nullptr},
      {otImageButton,
       {129, 33},
       [](const TObjectPayload& o) {
         const auto& p = dynamic_cast<const TImageButtonPayload&>(o);
         EXPECT_EQ(p.Caption, QStringLiteral("New ImageButton"));
         // The hover font differs from the normal font only in its colour, which is set to
         // 0xFF0000.
         TFont blue = p.Font;
         blue.Color = 0xFF0000;
         EXPECT_EQ(p.FontOver, blue);
         EXPECT_EQ(p.ButtonStyle, TButtonStyle::bsThemes);
         EXPECT_EQ(p.Margin, 10);
         EXPECT_EQ(p.Space, 5);
         EXPECT_EQ(p.Layout, ilLeft);
         EXPECT_TRUE(p.Slide);
         EXPECT_TRUE(p.Image.IsEmpty() && p.ImageOver.IsEmpty());
       }},
      {otSimpleText,
       {97, 17},
       [](const TObjectPayload& o) { EXPECT_TRUE(dynamic_cast<const TSimpleTextPayload&>(o).Transparent); }},
      {otMultilineText,
       {193, 193},
       [](const TObjectPayload& o) {
         // These are the animation defaults that a version 0 read leaves in place and that a
         // version 1 write then stores.
         const auto& p = dynamic_cast<const TMultilineTextPayload&>(o);
         EXPECT_FALSE(p.AnimActive);
         EXPECT_EQ(p.AnimStyle, 0);
         EXPECT_EQ(p.AnimStep, 1);
         EXPECT_EQ(p.AnimInterval, 25);
         EXPECT_EQ(p.AnimDelay, 2000);
         EXPECT_TRUE(p.AnimFromBottom);
         EXPECT_EQ(p.AnimRepeatCount, 0);
         EXPECT_TRUE(p.Transparent);
       }},
      {otImage,
       {193, 193},
       [](const TObjectPayload& o) {
         const auto& p = dynamic_cast<const TImagePayload&>(o);
         EXPECT_FALSE(p.AutoSize || p.Center || p.Stretch || p.Transparent);
       }},
      {otBevel,
       {193, 193},
       [](const TObjectPayload& o) {
         const auto& p = dynamic_cast<const TBevelPayload&>(o);
         EXPECT_EQ(p.Style, TBevelStyle::bsLowered);
         EXPECT_EQ(p.Shape, TBevelShape::bsBox);
         EXPECT_EQ(p.HighlightColor, 0xFF000014u);
         EXPECT_EQ(p.ShadowColor, 0xFF000010u);
       }},
      {otMemo,
       {193, 193},
       [](const TObjectPayload& o) {
         const auto& p = dynamic_cast<const TMemoPayload&>(o);
         EXPECT_EQ(p.ScrollBars, ssVertical);
         EXPECT_TRUE(p.WordWrap);
         EXPECT_FALSE(p.TabStop);
       }},
      {otRichText,
       {193, 193},
       [](const TObjectPayload& o) {
         const auto& p = dynamic_cast<const TRichTextPayload&>(o);
         EXPECT_EQ(p.ScrollBars, ssVertical);
         EXPECT_FALSE(p.PlainText);
         EXPECT_FALSE(p.TabStop);
         EXPECT_TRUE(p.Document.isEmpty());
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(GetObjectTypeName(c.Kind).toStdString());
    auto p = NewStandardPayload(c.Kind);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->DefaultSize(), c.Size);
    if (c.Check) c.Check(*p);
  }
}

// On a fresh payload, SetFirstText must change exactly one field of the text form, the one at
// Path, and nothing else. For kinds with an empty path, nothing may change at all.
TEST(PayloadsStandardNew, FirstTextLandsInTheVisibleText) {
  struct TCase {
    TObjectType Kind;
    QStringList Path;  // where the text shows in the text form; empty: the kind shows none
  };
  const TCase cases[] = {
      {otPanel, {QStringLiteral("PanelBack"), QStringLiteral("Caption")}},
      {otTabSheet, {QStringLiteral("Caption")}},
      {otGroupBox, {QStringLiteral("Caption")}},
      {otStandardButton, {QStringLiteral("Caption")}},
      {otImageButton, {QStringLiteral("Caption")}},
      {otSimpleText, {QStringLiteral("Caption")}},
      {otMultilineText, {QStringLiteral("Caption")}},
      {otMemo, {QStringLiteral("Lines")}},
      {otTabNotebook, {}},
      {otScrollBox, {}},
      {otSplitter, {}},
      {otImage, {}},
      {otBevel, {}},
      {otRichText, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(GetObjectTypeName(c.Kind).toStdString());
    auto p = NewStandardPayload(c.Kind);
    const QJsonObject before = p->ToJson();
    p->SetFirstText(QStringLiteral("Name7"));
    QJsonObject expected = before;
    if (c.Path.size() == 1) expected[c.Path[0]] = QStringLiteral("Name7");
    // A nested object has to be copied out, changed and assigned back, because changing the result
    // of toObject() would not affect the outer object.
    if (c.Path.size() == 2) {
      QJsonObject inner = expected[c.Path[0]].toObject();
      inner[c.Path[1]] = QStringLiteral("Name7");
      expected[c.Path[0]] = inner;
    }
    EXPECT_EQ(p->ToJson(), expected);
  }
}

// ---- tab notebook helpers ----

TEST(PayloadsStandardTabNotebook, PageShownAfterLoadAndTabIcons) {
  TTabNotebookPayload n;
  struct TCase {
    int32_t Default;
    int Pages;
    int Shown;
  };
  // A default inside the page range is kept as it is. 5 with 3 pages gives 1, 3 with 1 page gives
  // 0, -1 gives 0, and a notebook with no pages gives -1.
  const TCase cases[] = {{2, 3, 2}, {0, 3, 0}, {1, 2, 1}, {5, 3, 1}, {-1, 1, 0}, {0, 0, -1}, {3, 1, 0}};
  for (const auto& c : cases) {
    n.DefaultActivePageIndex = c.Default;
    EXPECT_EQ(n.ActivePageAfterLoad(c.Pages), c.Shown) << c.Default << " of " << c.Pages;
  }

  TTabSheetPayload withIcon, without;
  withIcon.Icon = TPicture{TGraphicKind::Icon, QByteArray("ico")};
  // ImageIndex returns the index it is given when the sheet has an icon, and -1 when it has none.
  EXPECT_EQ(withIcon.ImageIndex(2), 2);
  EXPECT_EQ(without.ImageIndex(2), -1);

  TAuObject notebook;
  notebook.ObjectType = otTabNotebook;
  // Each sheet is named from the current child count plus one, so the names come out as TabSheet1
  // and TabSheet2 in insertion order.
  for (int i = 0; i < 2; ++i) {
    auto child = NewAuObject();
    child->ObjectType = otTabSheet;
    child->ObjectName = QStringLiteral("TabSheet%1").arg(notebook.Objects.size() + 1);
    notebook.Objects.push_back(std::move(child));
  }
  // TabSheetsOf returns the sheets in child order, so the second entry is the second sheet that
  // was added.
  const auto sheets = TabSheetsOf(notebook);
  ASSERT_EQ(sheets.size(), 2u);
  EXPECT_EQ(sheets[1]->ObjectName, QStringLiteral("TabSheet2"));
}

}  // namespace

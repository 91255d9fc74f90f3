// The number/text conversions, the clock and the floating-point status check.

#include "bench_fixture.h"

#include <QTest>
#include <QTime>

#include <cfenv>
#include <cstring>
#include <cfloat>
#include <cmath>
#include <limits>
#include <random>

class Conversions : public QObject {
  Q_OBJECT

 private slots:
  void writers_data();
  void writers();
  void reading_data();
  void reading();
  void roundTrips();
  void clock();
  void steadyTimeOfDay();
  void floatingPointStatus();
};

void Conversions::writers_data() {
  QTest::addColumn<QString>("written");
  QTest::addColumn<QString>("expected");
  const auto row = [](const char* name, const std::string& written, const char* expected) {
    QTest::newRow(name) << QString::fromStdString(written) << QString::fromUtf8(expected);
  };
  row("integer 14", forms::IntegerToText(14), "14");
  row("integer 0", forms::IntegerToText(0), "0");
  row("integer negative", forms::IntegerToText(-32768), "-32768");
  row("padded 15", forms::ValueToPaddedText(15), " 15");
  row("padded 0", forms::ValueToPaddedText(0), " 0");
  row("padded negative", forms::ValueToPaddedText(-7), "-7");
  row("single zero", forms::SingleToText(0.0f), "0");
  row("single comma", forms::SingleToText(2.44f), "2,44");
  row("single time of day", forms::SingleToText(55123.457f), "55123,457");
  row("single whole", forms::SingleToText(86399.0f), "86399");
  row("single exponent", forms::SingleToText(1e20f), "1e+20");
  row("single negative", forms::SingleToText(-0.5f), "-0,5");
  row("double zero", forms::DoubleToText(0.0), "0");
  row("double tenth", forms::DoubleToText(0.1), "0,1");
  row("double widened single", forms::DoubleToText(double(36000.1f) - 36000.0), "0,1015625");
  row("double small", forms::DoubleToText(1.5e-7), "1,5e-07");
}

void Conversions::writers() {
  QFETCH(QString, written);
  QFETCH(QString, expected);
  QCOMPARE(written, expected);
}

void Conversions::reading_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("isNumber");
  QTest::addColumn<double>("value");
  const auto number = [](const char* text, double value) { QTest::newRow(text) << QString::fromUtf8(text) << true << value; };
  const auto fails = [](const char* name, const char* text) { QTest::newRow(name) << QString::fromUtf8(text) << false << 0.0; };
  number("14", 14);
  number(" 14", 14);
  number(" 15 ", 15);
  number("\t16\t", 16);
  number("2,44", 2.44);
  number("2.44", 2.44);
  number("-0,5", -0.5);
  number("+3", 3);
  number(",5", 0.5);
  number("5,", 5);
  number("1,5e-3", 1.5e-3);
  number("1E5", 1e5);
  number("86399,5", 86399.5);
  fails("empty", "");
  fails("blanks", "   ");
  fails("word", "abc");
  fails("trailing letter", "14a");
  fails("two commas", "1,2,3");
  fails("comma and point", "1,2.3");
  fails("double minus", "--1");
  fails("plus and minus", "+-1");
  fails("double plus", "++1");
  fails("lone comma", ",");
  fails("lone exponent", "e5");
  fails("hexadecimal", "0x10");
  fails("infinity", "inf");
  fails("minus infinity", "-inf");
  fails("not a number", "nan");
  fails("overflow", "1e999");
  fails("inner blank", "1 4");
  fails("wide digits", "１４");
}

void Conversions::reading() {
  QFETCH(QString, text);
  QFETCH(bool, isNumber);
  QFETCH(double, value);
  const auto read = forms::TextToDouble(text.toStdString());
  QCOMPARE(read.has_value(), isNumber);
  if (isNumber) QCOMPARE(*read, value);
}

// Every text the writers make reads back to the value written, at its own precision.
void Conversions::roundTrips() {
  std::mt19937 random(20261218);
  std::vector<float> singles = {0.0f, -0.0f, 1560.0f, 7255.0f, 86399.996f, FLT_MIN, FLT_MAX, -FLT_MAX,
                                FLT_EPSILON, std::numeric_limits<float>::denorm_min()};
  std::vector<double> doubles = {0.0, 0.1, 1.0 / 3, DBL_MIN, DBL_MAX, -DBL_MAX, DBL_EPSILON,
                                 std::numeric_limits<double>::denorm_min()};
  std::uniform_real_distribution<float> timeOfDay(0.0f, 86400.0f);
  for (int i = 0; i < 20000; ++i) {
    singles.push_back(timeOfDay(random));
    std::uint32_t bits = static_cast<std::uint32_t>(random());
    float single;
    std::memcpy(&single, &bits, sizeof single);
    if (std::isfinite(single)) singles.push_back(single);
    std::uint64_t wide = (std::uint64_t(random()) << 32) | random();
    double dbl;
    std::memcpy(&dbl, &wide, sizeof dbl);
    if (std::isfinite(dbl)) doubles.push_back(dbl);
  }
  for (float value : singles) {
    const std::string text = forms::SingleToText(value);
    const auto read = forms::TextToDouble(text);
    QVERIFY2(read && static_cast<float>(*read) == value, text.c_str());
    QVERIFY2(text.find('.') == std::string::npos, text.c_str());
  }
  for (double value : doubles) {
    const std::string text = forms::DoubleToText(value);
    const auto read = forms::TextToDouble(text);
    QVERIFY2(read && *read == value, text.c_str());
  }
}

void Conversions::clock() {
  forms::testing::reset();
  const double before = QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
  const float real = forms::SecondsSinceMidnight();
  const double after = QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
  if (after >= before) { // not across midnight; the toolkit's time is cut to whole milliseconds
    QVERIFY(real >= float(before) && real <= float(after + 0.001));
  }
  forms::testing::setClock([] { return 43200.25f; });
  QCOMPARE(forms::SecondsSinceMidnight(), 43200.25f);
  forms::testing::reset();
}

// The runtime's own time of day: the wall clock at the first reading, then moved by the steady clock
// whatever the wall clock does, wrapping at midnight.
void Conversions::steadyTimeOfDay() {
  double wall = 86398.0;
  double steady = 5000.0;
  forms::testing::setClockSources([&] { return wall; }, [&] { return steady; });
  struct Reading {
    double wallStep;
    double steadyOn;
    float seen;
  };
  const Reading readings[] = {{0, 0, 86398.0f},      {-1, 0.5, 86398.5f}, {3600, 1.0, 86399.5f},
                              {-3600, 0.25, 86399.75f}, {0, 0.5, 0.25f} /* midnight */, {0, 86400, 0.25f}};
  for (const Reading& reading : readings) {
    wall += reading.wallStep + reading.steadyOn;
    steady += reading.steadyOn;
    QCOMPARE(forms::SecondsSinceMidnight(), reading.seen);
  }
  // The last instants of the day are midnight, not 86400; new sources anchor anew.
  forms::testing::setClockSources([] { return 86399.999; }, [&] { return steady; });
  QCOMPARE(forms::SecondsSinceMidnight(), 0.0f);
  forms::testing::setClockSources([] { return 43200.5; }, [&] { return steady; });
  QCOMPARE(forms::SecondsSinceMidnight(), 43200.5f);
  forms::testing::reset();
}

// The check fires on invalid operation, division by zero and overflow raised since the last
// property step, and not on underflow or inexact results.
void Conversions::floatingPointStatus() {
  BenchFixture bench;
  QVERIFY_THROWS_EXCEPTION(forms::RuntimeError, forms::AddChecked(FLT_MAX, FLT_MAX));
  bench.top("Shape4"); // a property step clears the flags
  QVERIFY_THROWS_EXCEPTION(forms::RuntimeError,
                           forms::SubtractChecked(std::numeric_limits<double>::infinity(),
                                                  std::numeric_limits<double>::infinity()));
  bench.top("Shape4");
  QCOMPARE(forms::AddChecked(FLT_MIN / 4, 0.0f), FLT_MIN / 4); // underflow does not count
  QCOMPARE(forms::AddChecked(0.1f, 0.2f), 0.1f + 0.2f);       // inexact does not count

  std::feraiseexcept(FE_DIVBYZERO); // raised outside the step's own arithmetic...
  QVERIFY_THROWS_EXCEPTION(forms::RuntimeError, forms::SubtractChecked(2.0, 1.0));
  std::feraiseexcept(FE_DIVBYZERO);
  bench.top("Shape4"); // ...but a property step in between clears it
  QCOMPARE(forms::SubtractChecked(2.0, 1.0), 1.0);

  try {
    forms::AddChecked(1.0, std::numeric_limits<double>::max());
    forms::AddChecked(std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
    QFAIL("no error on overflow");
  } catch (const forms::RuntimeError& error) {
    QVERIFY(QString::fromUtf8(error.what()).contains(QStringLiteral("переполнение")));
  }
}

QTEST_MAIN(Conversions)
#include "tst_conversions.moc"

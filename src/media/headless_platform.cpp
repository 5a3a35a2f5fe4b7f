/*
 * Stands in for window, sound and printer by turning each effect the program asks for into one
 * compact JSON event, and answers message boxes and save dialogs from queues a script fills. Every
 * effect method builds its event and hands it to log, which replaces lone surrogates and appends
 * the event to a byte buffer bounded by kEventLogLimit. take_events_text wraps that buffer in a
 * JSON array and empties it. pause moves a virtual time of day, which now joins to the virtual
 * date.
 */
#include "media/headless_platform.h"

#include <QJsonDocument>

#include <cmath>

namespace quilo {

void HeadlessPlatform::play_se(const QString& file) { log({{"kind", "se"}, {"file", file}}); }

// A second open is still logged, but music_playing keeps the first file until midi_close clears
// it.
void HeadlessPlatform::midi_open(const QString& file) {
  // Like the real device, an alias that is still open cannot be opened again.
  if (music_playing.isEmpty()) music_playing = file;
  log({{"kind", "midi_open"}, {"file", file}});
}

void HeadlessPlatform::midi_close() {
  music_playing.clear();
  log({{"kind", "midi_close"}});
}

void HeadlessPlatform::picture_loaded(const QString& form, const QString& target, const QString& file) {
  if (target == QLatin1String("background")) {
    QJsonObject e{{"kind", "background"}, {"file", file}};
    // The form is written only when it is not Form1.
    if (form != QLatin1String("Form1")) e.insert("form", form);
    log(e);
  } else {
    log({{"kind", "picture"}, {"target", target}, {"file", file}});
  }
}

void HeadlessPlatform::pause(float seconds) {
  log({{"kind", "pause"}, {"seconds", double(seconds)}});
  // A negative pause is logged but neither calls on_pause nor moves the clock.
  if (seconds < 0) return;
  if (on_pause) on_pause(seconds);
  // The clock wraps at midnight without moving the date: 86370 plus 60 seconds gives 30.
  clock = std::fmod(clock + double(seconds), 86400.0);
}

void HeadlessPlatform::skip_pause(float seconds) {
  // Logged like a pause, but the clock stands still.
  log({{"kind", "pause"}, {"seconds", double(seconds)}, {"skipped", true}});
}

namespace {

// The names the log and the scenario mode give the kinds of message box and the answers.
template <typename T>
struct Named {
  T value;
  const char* name;
};
// OKCancelSafe is logged under the same name as OKCancel.
const Named<Buttons> kButtonsNames[] = {
    {Buttons::OK, "OK"},
    {Buttons::OKCancel, "OKCancel"},
    {Buttons::OKCancelSafe, "OKCancel"},
    {Buttons::SaveDiscardCancel, "SaveDiscardCancel"},
};
const Named<Answer> kAnswerNames[] = {
    {Answer::OK, "OK"},
    {Answer::Cancel, "Cancel"},
    {Answer::Save, "Save"},
    {Answer::Discard, "Discard"},
};

template <typename T, std::size_t N>
QString name_in(const Named<T> (&names)[N], T value) {
  for (const auto& row : names)
    if (row.value == value) return QLatin1String(row.name);
  return {};
}

QString buttons_name(Buttons buttons) { return name_in(kButtonsNames, buttons); }

}  // namespace

QString answer_name(Answer answer) { return name_in(kAnswerNames, answer); }

std::optional<Answer> answer_named(const QString& name) {
  for (const auto& row : kAnswerNames)
    if (name == QLatin1String(row.name)) return row.value;
  return std::nullopt;
}

Answer HeadlessPlatform::message(const QString& text, const QString& title, Buttons buttons) {
  if (on_message) on_message(text);
  // Without an answer given, the default button is pressed, as Enter would.
  const ButtonSet& set = button_set(buttons);
  Answer answer = set.preset;
  // Only questions with more than one button take from the queue. An answer the question does not
  // offer is still used up, and the preset stands.
  if (set.count > 1 && !answers.empty()) {
    if (set.offers(answers.front()))
      answer = answers.front();
    else
      unfit_answer = QStringLiteral("answer %1 does not fit a question with %2")
                         .arg(answer_name(answers.front()), buttons_name(buttons));
    answers.pop_front();
  }
  QJsonObject entry{{"kind", "message"},
                    {"text", text},
                    {"title", title},
                    {"buttons", buttons_name(buttons)},
                    {"answer", answer_name(answer)}};
  if (set.count > 1 && set.preset == Answer::Cancel) entry.insert("default", "Cancel");
  log(entry);
  return answer;
}

std::optional<QString> HeadlessPlatform::choose_save_file(const QString& title, const QString& suggested,
                                                          const QString& filter) {
  std::optional<QString> chosen;
  // An empty entry is used up and means cancel, as does an empty queue; both are logged with a
  // null choice.
  if (!chosen_files.empty()) {
    if (!chosen_files.front().isEmpty()) chosen = chosen_files.front();
    chosen_files.pop_front();
  }
  log({{"kind", "file_dialog"},
       {"title", title},
       {"suggested", suggested},
       {"filter", filter},
       {"chosen", chosen ? QJsonValue(*chosen) : QJsonValue()}});
  return chosen;
}

PrintResult HeadlessPlatform::print(const QStringList& lines) {
  // With no printer nothing is logged.
  if (!printer_available) return {PrintResult::Status::NoPrinter, {}};
  log({{"kind", "print"}, {"lines", QJsonArray::fromStringList(lines)}});
  return {};
}

QString with_valid_text(const QString& text) {
  QString out;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    // A valid high-low pair is stepped over whole. A copy is made only at the first lone
    // surrogate, and the replacement keeps the length, so index i stays right; "a", U+D800, "b"
    // becomes "a", U+FFFD, "b".
    const bool paired = c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
    if (paired) {
      ++i;
      continue;
    }
    if (!c.isSurrogate()) continue;
    if (out.isNull()) out = text;
    out[i] = QChar(QChar::ReplacementCharacter);
  }
  return out.isNull() ? text : out;
}

QJsonValue with_valid_text(const QJsonValue& value) {
  switch (value.type()) {
    case QJsonValue::String:
      return with_valid_text(value.toString());
    case QJsonValue::Array: {
      QJsonArray a = value.toArray();
      for (qsizetype i = 0; i < a.size(); ++i) a[i] = with_valid_text(a.at(i));
      return a;
    }
    case QJsonValue::Object: {
      QJsonObject o = value.toObject();
      // Only values are cleaned; object keys pass through unchanged.
      for (auto it = o.begin(); it != o.end(); ++it) it.value() = with_valid_text(it.value());
      return o;
    }
    default:
      return value;
  }
}

void HeadlessPlatform::log(const QJsonObject& event) {
  if (!events_.isEmpty()) events_ += ',';
  // Each offset is where the event begins, after its comma, so cutting at an offset also removes
  // that comma and the buffer always starts on an event.
  starts_.push_back(events_.size());
  events_ += QJsonDocument(with_valid_text(event).toObject()).toJson(QJsonDocument::Compact);
  if (events_.size() <= kEventLogLimit) return;
  // Let the oldest go, down to half the limit: each event is copied at most
  // twice on average, and the newest ones are kept whole.
  size_t drop = 0;
  while (drop + 1 < starts_.size() && events_.size() - starts_[drop] > kEventLogLimit / 2) ++drop;
  const qsizetype cut = starts_[drop];
  events_.remove(0, cut);
  starts_.erase(starts_.begin(), starts_.begin() + qsizetype(drop));
  // Shifted so the offsets stay measured from the new start of the buffer.
  for (qsizetype& at : starts_) at -= cut;
  dropped_ += std::int64_t(drop);
}

QByteArray HeadlessPlatform::take_events_text() {
  QByteArray out = "[";
  if (dropped_ > 0) {
    out += QJsonDocument(QJsonObject{{"kind", "dropped"}, {"events", qint64(dropped_)}})
               .toJson(QJsonDocument::Compact);
    if (!events_.isEmpty()) out += ',';
  }
  out += events_ + ']';
  drop_events();
  return out;
}

QJsonArray HeadlessPlatform::take_events() { return QJsonDocument::fromJson(take_events_text()).array(); }

// The drop count is reset too, so the next dump's "dropped" note counts only events let go after
// this call.
void HeadlessPlatform::drop_events() {
  events_.clear();
  starts_.clear();
  dropped_ = 0;
}

}  // namespace quilo

namespace quilo {

QDateTime HeadlessPlatform::now() {
  // The fraction of a second is cut to milliseconds.
  return QDateTime(date, QTime::fromMSecsSinceStartOfDay(int(std::fmod(clock, 86400.0) * 1000)));
}

}  // namespace quilo

#pragma once
// Every message box of the program goes through a MessageService. The
// application installs one that shows Qt message boxes; tests install a
// ScriptedMessageService that records what was shown and answers as told.
// This part needs no widgets, so screen logic can use it.
#include <QList>
#include <QString>
#include <utility>

namespace ui {

enum class MessageIcon { None, Information, Warning, Question, Error };
// YesNoCancel shows "Evet", "Hayır" and "İptal"; "Evet" answers Ok.
enum class MessageButtons { Ok, OkCancel, YesNoCancel };
enum class MessageAnswer { Ok, Cancel, No };

struct Message {
    Message() = default;
    Message(QString caption_, QString text_, MessageIcon icon_ = MessageIcon::None,
            MessageButtons buttons_ = MessageButtons::Ok, QString detail_ = {})
        : caption(std::move(caption_)), text(std::move(text_)), icon(icon_), buttons(buttons_),
          detail(std::move(detail_))
    {}

    QString caption;
    QString text;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
    // The original English text of a database client, Qt or network failure,
    // shown smaller under the Turkish text; never the message on its own.
    QString detail;
};

// Longest text a message box lays out; longer texts (a hostile service reply)
// are cut so the box opens at once.
constexpr int kMaxMessageLength = 2000;
// The text cut to kMaxMessageLength characters, with an ellipsis when cut.
QString boundedMessageText(const QString& text);

class MessageService {
public:
    virtual ~MessageService() = default;
    virtual MessageAnswer show(const Message& m) = 0;

    // The system's warnings: a caption such as "Uyarı", a question-mark icon and OK.
    void warning(const QString& caption, const QString& text);
    // A question with OK and Cancel; true only when the answer is OK.
    bool confirm(const QString& caption, const QString& text, MessageIcon icon = MessageIcon::Question);
    // A question with "Evet", "Hayır" and "İptal": Ok, No or Cancel.
    MessageAnswer askYesNoCancel(const QString& caption, const QString& text);
    // A confirmation of success with its own caption ("Onay") and an information icon.
    void information(const QString& caption, const QString& text);
    // A plain box with the program's name as caption and no icon ("Kayıt Yapıldı").
    void plain(const QString& text);
    // A failure the user must see, in Turkish.
    void error(const QString& text);
    // A failure in Turkish (what failed, what to do) with the client's or the
    // network's own text as detail underneath.
    void failure(const QString& text, const QString& detail);
};

// Records every message and answers from a queue; with the queue empty it
// answers defaultAnswer. Used by tests to check the exact texts.
class ScriptedMessageService : public MessageService {
public:
    MessageAnswer show(const Message& m) override;

    void answerNext(MessageAnswer a) { m_answers.append(a); }
    void setDefaultAnswer(MessageAnswer a) { m_default = a; }
    const QList<Message>& shown() const { return m_shown; }
    // Texts only, in order, for compact comparisons.
    QStringList texts() const;
    const Message& last() const { return m_shown.last(); }
    bool isEmpty() const { return m_shown.isEmpty(); }
    void clear()
    {
        m_shown.clear();
        m_answers.clear();
    }

private:
    QList<Message> m_shown;
    QList<MessageAnswer> m_answers;
    MessageAnswer m_default = MessageAnswer::Ok;
};

// The program's name, used as the caption of plain and error boxes.
QString programCaption();

} // namespace ui

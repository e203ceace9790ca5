#pragma once
// Every message box of the program goes through a MessageService. The
// application installs one that shows Qt message boxes; tests install a
// ScriptedMessageService that records what was shown and answers as told.
// This part needs no widgets, so screen logic can use it.
#include <QList>
#include <QString>

namespace ui {

enum class MessageIcon { None, Information, Warning, Question, Error };
enum class MessageButtons { Ok, OkCancel };
enum class MessageAnswer { Ok, Cancel };

struct Message {
    QString caption;
    QString text;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
};

class MessageService {
public:
    virtual ~MessageService() = default;
    virtual MessageAnswer show(const Message& m) = 0;

    // The system's warnings: a caption such as "Uyarı", a question-mark icon and OK.
    void warning(const QString& caption, const QString& text);
    // A question with OK and Cancel; true only when the answer is OK.
    bool confirm(const QString& caption, const QString& text,
                 MessageIcon icon = MessageIcon::Question);
    // A confirmation of success with its own caption ("Onay") and an information icon.
    void information(const QString& caption, const QString& text);
    // A plain box with the program's name as caption and no icon ("Kayıt Yapıldı").
    void plain(const QString& text);
    // The database client's error text, or another failure the user must see.
    void error(const QString& text);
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
    void clear() { m_shown.clear(); m_answers.clear(); }

private:
    QList<Message> m_shown;
    QList<MessageAnswer> m_answers;
    MessageAnswer m_default = MessageAnswer::Ok;
};

// The program's name, used as the caption of plain and error boxes.
QString programCaption();

} // namespace ui

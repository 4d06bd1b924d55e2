#pragma once

#include <QDialog>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "app/Dialogs.h"

namespace vorlat::test {

// Dialogs for tests: nothing is shown. Every error text is recorded; every other dialog
// records how it was asked and takes the next queued answer, or is cancelled when none is
// queued.
class ScriptedDialogs final : public Dialogs {
public:
    struct Request {
        QString kind;   // "folder", "open", "save", "font", "color", "modal"
        QString title;  // prompt or title
        QString start;  // start folder or file name
        QString filter;
        QString defaultExt;
    };

    QStringList errors;
    std::vector<Request> requests;
    std::deque<std::optional<QString>> folderAnswers;
    std::deque<std::optional<QString>> openAnswers;
    std::deque<std::optional<QString>> saveAnswers;
    std::deque<std::optional<QFont>> fontAnswers;
    // The text colour each confirmed font dialog returns; the colour it offered when none is
    // queued.
    std::deque<QColor> fontColorAnswers;
    std::deque<std::optional<QColor>> colorAnswers;
    std::vector<QFont> fontStarts;
    std::vector<QColor> fontColorStarts;
    std::vector<QColor> colorStarts;
    // Each answer may change the dialog (type into it) and returns its result code.
    std::deque<std::function<int(QDialog&)>> modalAnswers;

    // Called as an error is shown, to see what the window shows behind the box.
    std::function<void()> onError;

    void ShowError(const QString& message) override {
        errors << message;
        if (onError) onError();
    }

    std::optional<QString> ChooseFolder(QWidget*, const QString& prompt,
                                        const QString& start) override {
        requests.push_back({"folder", prompt, start, {}, {}});
        return Next(folderAnswers);
    }
    std::optional<QString> OpenFile(QWidget*, const QString& title, const QString& filter,
                                    const QString& defaultExt, const QString& startFile) override {
        requests.push_back({"open", title, startFile, filter, defaultExt});
        return Next(openAnswers);
    }
    std::optional<QString> SaveFile(QWidget*, const QString& title, const QString& filter,
                                    const QString& defaultExt, const QString& startFile) override {
        requests.push_back({"save", title, startFile, filter, defaultExt});
        return Next(saveAnswers);
    }
    std::optional<FontChoice> ChooseFont(QWidget*, const FontChoice& start) override {
        requests.push_back({"font", {}, {}, {}, {}});
        fontStarts.push_back(start.font);
        fontColorStarts.push_back(start.color);
        const std::optional<QFont> font = Next(fontAnswers);
        if (!font) return std::nullopt;
        QColor color = start.color;
        if (!fontColorAnswers.empty()) {
            color = fontColorAnswers.front();
            fontColorAnswers.pop_front();
        }
        return FontChoice{*font, color};
    }
    std::optional<QColor> ChooseColor(QWidget*, QColor start) override {
        requests.push_back({"color", {}, {}, {}, {}});
        colorStarts.push_back(start);
        return Next(colorAnswers);
    }
    int ExecModal(QDialog& dialog) override {
        requests.push_back({"modal", dialog.windowTitle(), {}, {}, {}});
        if (modalAnswers.empty()) return QDialog::Rejected;
        auto answer = std::move(modalAnswers.front());
        modalAnswers.pop_front();
        return answer(dialog);
    }

private:
    template <class T>
    static std::optional<T> Next(std::deque<std::optional<T>>& answers) {
        if (answers.empty()) return std::nullopt;
        std::optional<T> answer = std::move(answers.front());
        answers.pop_front();
        return answer;
    }
};

}  // namespace vorlat::test

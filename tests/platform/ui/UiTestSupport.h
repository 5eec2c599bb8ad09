#pragma once
// Shared by the control framework's tests: a pinned font so pixels are
// stable, and helpers that look at what a control shows.

#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "tests/TestSupport.h"

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

class UiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(11);
        QApplication::setFont(font);
        QApplication::setStyle(QStringLiteral("Fusion"));
    }
};

// A form shown and active, so keys and focus behave as for a person.
inline void ShowActive(TCustomForm* Form)
{
    Form->Show();
    QWidget* window = Form->Widget();
    QApplication::setActiveWindow(window);
    (void)QTest::qWaitForWindowActive(window, 1000);
    QApplication::processEvents();
}

inline QImage Grab(TWinControl* Control)
{
    return Control->Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// How many pixels of Rect have exactly Color.
inline int CountColor(const QImage& Image, const QRect& Rect, QRgb Color)
{
    int n = 0;
    const QRect r = Rect.intersected(Image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += (Image.pixel(x, y) & 0xFFFFFF) == (Color & 0xFFFFFF);
    return n;
}

// Pixels of Rect that differ from Color.
inline int CountOther(const QImage& Image, const QRect& Rect, QRgb Color)
{
    const QRect r = Rect.intersected(Image.rect());
    return r.width() * r.height() - CountColor(Image, r, Color);
}

// Answers message boxes and file dialogs from a script.
class TScriptedDialogs : public IDialogService
{
public:
    TScriptedDialogs() { FPrevious = SetDialogService(this); }
    ~TScriptedDialogs() override { SetDialogService(FPrevious); }
    TModalResult Answer = mrOk;
    QString ChosenFile;
    std::vector<TMessageRequest> Messages;
    std::vector<TFileDialogRequest> Files;

    TModalResult ShowMessageBox(const TMessageRequest& Request) override
    {
        Messages.push_back(Request);
        return Answer;
    }
    bool ShowFileDialog(TFileDialogRequest& Request) override
    {
        Files.push_back(Request);
        if (ChosenFile.isEmpty())
            return false;
        Request.FileName = ChosenFile;
        Request.Files = {ChosenFile};
        return true;
    }

private:
    IDialogService* FPrevious;
};


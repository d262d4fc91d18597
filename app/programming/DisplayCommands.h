// The devices around the printer: the customer display, the presenter and
// the graphic header (items of "&Техник").
#pragma once

#include <QString>

void N85Click();   // "Сброс &дисплея"
void N137Click();  // "В&ывод на дисплей "
void N86Click();   // bound to no item: what N137Click does
void N112Click();  // "Установки презентера" (hidden)
void N115Click();  // "Графический заголовок" (hidden)

// ShowDisplay with the text and its length, then the outcome.
void ShowDisplayText(const QString& text);

// The picture file chooser's filters, the first chosen.
QString PictureFileFilter();

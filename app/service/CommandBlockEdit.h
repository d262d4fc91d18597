// "&Создание" and "&Коррекция" of the command-block submenu: the editor on a
// chosen command file.
#pragma once

void N120Click();  // "&Создание": a new, empty file
void N121Click();  // "&Коррекция": an existing file

// Loads the file WorkFile was opened on into TForm95 and shows it; a file
// that cannot be read is reported and the editor starts empty.
void EditCommandBlockFile();

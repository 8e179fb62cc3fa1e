<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>KcBassExtension</name>
    <message>
        <source>BASS plugin</source>
        <translation>Модуль BASS</translation>
    </message>
    <message>
        <source>BASS Plugin</source>
        <translation>Модуль BASS</translation>
    </message>
    <message>
        <source>Error by open file!</source>
        <translation>Ошибка открытия файла!</translation>
    </message>
    <message>
        <source>Unsupported version!</source>
        <translation>Неподдерживаемая версия!</translation>
    </message>
</context>
<context>
    <name>KcLanguageManager</name>
    <message>
        <source>DESCRIPTION_TEMPLATE</source>
        <translation>Русский язык интерфейса</translation>
    </message>
</context>
<context>
    <name>QArchiveFile</name>
    <message>
        <source>LibPack API error %1</source>
        <translation>Ошибка архива %1</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>B</source>
        <translation>Б</translation>
    </message>
    <message>
        <source>Kb</source>
        <translation>КБ</translation>
    </message>
    <message>
        <source>Mb</source>
        <translation>МБ</translation>
    </message>
    <message>
        <source>Gb</source>
        <translation>ГБ</translation>
    </message>
    <message>
        <source>Tb</source>
        <translation>ТБ</translation>
    </message>
    <message>
        <source>Pb</source>
        <translation>ПБ</translation>
    </message>
    <message>
        <source>Eb</source>
        <translation>ЭБ</translation>
    </message>
    <message>
        <source>Addon</source>
        <translation>Дополнение</translation>
    </message>
    <message>
        <source>Visualization engine</source>
        <translation>Движок визуализации</translation>
    </message>
    <message>
        <source>Visualization</source>
        <translation>Визуализация</translation>
    </message>
    <message>
        <source>Sound engine</source>
        <translation>Звуковой движок</translation>
    </message>
    <message>
        <source>Sound engine extension</source>
        <translation>Расширение звукового движка</translation>
    </message>
    <message>
        <source>Track provider</source>
        <translation>Поставщик треков</translation>
    </message>
    <message>
        <source>Encoding detector</source>
        <translation>Определитель кодировки</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Все</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Неизвестно</translation>
    </message>
</context>
<context>
    <name>QZipFile</name>
    <message>
        <source>No entry %1 in the archive</source>
        <translation>В архиве нет элемента %1</translation>
    </message>
</context>
</TS>

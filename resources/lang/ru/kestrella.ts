<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>KcAboutKestrellaDialog</name>
    <message>
        <source>About Kestrella</source>
        <translation>О программе Kestrella</translation>
    </message>
    <message>
        <source>&lt;a href=&quot;https://kestrella.org/changes&quot;&gt;Changes History&lt;/a&gt;</source>
        <translation>&lt;a href=&quot;https://kestrella.org/changes&quot;&gt;История изменений&lt;/a&gt;</translation>
    </message>
    <message>
        <source>Developers</source>
        <translation>Разработчики</translation>
    </message>
    <message>
        <source>Promotion</source>
        <translation>Продвижение</translation>
    </message>
    <message>
        <source>Design by </source>
        <translation>Дизайн: </translation>
    </message>
    <message>
        <source>Testers</source>
        <translation>Тестировщики</translation>
    </message>
    <message>
        <source>Powered by</source>
        <translation>При поддержке</translation>
    </message>
    <message>
        <source>&lt;a href=&quot;https://kestrella.org/license&quot;&gt;License Agreement&lt;/a&gt;</source>
        <translation>&lt;a href=&quot;https://kestrella.org/license&quot;&gt;Лицензионное соглашение&lt;/a&gt;</translation>
    </message>
    <message>
        <source>&lt;a href=&quot;https://kestrella.org/privacy&quot;&gt;Privacy Policy&lt;/a&gt;</source>
        <translation>&lt;a href=&quot;https://kestrella.org/privacy&quot;&gt;Политика конфиденциальности&lt;/a&gt;</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;body&gt;&amp;nbsp;&amp;nbsp;&amp;nbsp;&amp;nbsp;&amp;nbsp;&amp;nbsp;&lt;b&gt;Kestrella core team&lt;/b&gt;&lt;br/&gt;&amp;nbsp;&amp;nbsp;&amp;nbsp;&amp;nbsp;&amp;nbsp;&amp;nbsp;&lt;b&gt;Kestrella interface team&lt;/b&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;body&gt;&amp;nbsp;&amp;nbsp;&amp;nbsp;&amp;nbsp;&amp;nbsp;&amp;nbsp;&lt;b&gt;Основная команда Kestrella&lt;/b&gt;&lt;br/&gt;&amp;nbsp;&amp;nbsp;&amp;nbsp;&amp;nbsp;&amp;nbsp;&amp;nbsp;&lt;b&gt;Команда интерфейса Kestrella&lt;/b&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;body&gt;&amp;nbsp;&amp;nbsp;&amp;nbsp;&amp;nbsp;&amp;nbsp;&amp;nbsp;&lt;b&gt;Kestrella community&lt;/b&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;body&gt;&amp;nbsp;&amp;nbsp;&amp;nbsp;&amp;nbsp;&amp;nbsp;&amp;nbsp;&lt;b&gt;Сообщество Kestrella&lt;/b&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;body&gt;&amp;nbsp;&amp;nbsp;&amp;nbsp;&amp;nbsp;&amp;nbsp;&amp;nbsp;&lt;b&gt;Early adopters, Beta testers, Translators, Packagers&lt;/b&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;body&gt;&amp;nbsp;&amp;nbsp;&amp;nbsp;&amp;nbsp;&amp;nbsp;&amp;nbsp;&lt;b&gt;Первые пользователи, Бета-тестеры, Переводчики, Сборщики пакетов&lt;/b&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>audio player</source>
        <translation>аудиоплеер</translation>
    </message>
    <message>
        <source>in-house</source>
        <translation>своими силами</translation>
    </message>
</context>
<context>
    <name>KcAddStationDialog</name>
    <message>
        <source>Add Station URL</source>
        <translation>Добавить радиостанцию</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Название</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>Адрес</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>KcAdditionWatch</name>
    <message>
        <source>Nothing that can be played was found in %1</source>
        <translation>В %1 не найдено ничего, что можно воспроизвести</translation>
    </message>
    <message>
        <source>Cannot play %1: the file cannot be read, or it is damaged</source>
        <translation>Невозможно воспроизвести %1: файл не читается или повреждён</translation>
    </message>
    <message numerus="yes">
        <source>Cannot play %n files: they cannot be read, or they are damaged</source>
        <translation>
            <numerusform>Невозможно воспроизвести %n файл: файлы не читаются или повреждены</numerusform>
            <numerusform>Невозможно воспроизвести %n файла: файлы не читаются или повреждены</numerusform>
            <numerusform>Невозможно воспроизвести %n файлов: файлы не читаются или повреждены</numerusform>
        </translation>
    </message>
    <message>
        <source>Cannot play %1: the file is not in the format its name says</source>
        <translation>Невозможно воспроизвести %1: формат файла не тот, что указан в его имени</translation>
    </message>
</context>
<context>
    <name>KcAssociationLibrary</name>
    <message>
        <source>De facto standard of digital audio compression for the transfer and playback of music on digital audio players</source>
        <translation>Стандарт де-факто сжатия цифрового звука для передачи и воспроизведения музыки на цифровых плеерах</translation>
    </message>
    <message>
        <source>Standard audio file container format used mainly in Windows PCs</source>
        <translation>Стандартный формат контейнера звуковых файлов, используемый в основном на компьютерах с Windows</translation>
    </message>
    <message>
        <source>Audio data compression technology developed by Microsoft</source>
        <translation>Технология сжатия звуковых данных, разработанная Microsoft</translation>
    </message>
    <message>
        <source>Codec which allows digital audio to be losslessly compressed such that file size is reduced without any information being lost</source>
        <translation>Кодек, сжимающий цифровой звук без потерь: размер файла уменьшается, а информация не теряется</translation>
    </message>
    <message>
        <source>Designed to provide for efficient streaming and manipulation of high quality digital multimedia</source>
        <translation>Создан для эффективной потоковой передачи и обработки высококачественных цифровых мультимедиа</translation>
    </message>
    <message>
        <source>Lossy format, meaning quality is permanently degraded to reduce file size</source>
        <translation>Формат с потерями: качество необратимо снижается ради меньшего размера файла</translation>
    </message>
    <message>
        <source>Standard audio file format used by Apple</source>
        <translation>Стандартный формат звуковых файлов Apple</translation>
    </message>
    <message>
        <source>Achieves better sound quality then MP3 at similar bit rates</source>
        <translation>Даёт лучшее качество звука, чем MP3, при сходном битрейте</translation>
    </message>
    <message>
        <source>Lossless compression format from Apple</source>
        <translation>Формат сжатия без потерь от Apple</translation>
    </message>
    <message>
        <source>Lossy audio codec, specifically optimized for transparent compression of stereo audio at bitrates 160-180 kbit/s</source>
        <translation>Звуковой кодек с потерями, оптимизированный для прозрачного сжатия стереозвука при битрейте 160-180 кбит/с</translation>
    </message>
    <message>
        <source>Lossless audio codec, based on adaptive prognostic filters</source>
        <translation>Звуковой кодек без потерь на основе адаптивных прогнозирующих фильтров</translation>
    </message>
    <message>
        <source>Fast and powerful lossless audio compressor</source>
        <translation>Быстрый и мощный компрессор звука без потерь</translation>
    </message>
    <message>
        <source>Optimized for very high compression ratios, even for the price of slower encoding and decoding</source>
        <translation>Оптимизирован для очень высокой степени сжатия, даже ценой более медленного кодирования и декодирования</translation>
    </message>
    <message>
        <source>Open lossy codec for speech and music, carried in Ogg</source>
        <translation>Открытый кодек с потерями для речи и музыки в контейнере Ogg</translation>
    </message>
    <message>
        <source>Lossless or hybrid audio compression</source>
        <translation>Сжатие звука без потерь или гибридное</translation>
    </message>
    <message>
        <source>Music made of instrument samples played by note patterns</source>
        <translation>Музыка из сэмплов инструментов, играемых по нотным шаблонам</translation>
    </message>
    <message>
        <source>Most popular playlist format</source>
        <translation>Самый популярный формат плейлистов</translation>
    </message>
    <message>
        <source>Stores multimedia playlists, it is a more expressive format than basic M3U</source>
        <translation>Хранит мультимедийные плейлисты; более выразительный формат, чем простой M3U</translation>
    </message>
    <message>
        <source>Metadata file which describes how tracks are laid out</source>
        <translation>Файл метаданных, описывающий расположение треков</translation>
    </message>
    <message>
        <source>Customized graphical presentation for Kestrella</source>
        <translation>Собственное графическое оформление Kestrella</translation>
    </message>
</context>
<context>
    <name>KcAssociationManager</name>
    <message>
        <source>All formats</source>
        <translation>Все форматы</translation>
    </message>
</context>
<context>
    <name>KcBassExtension</name>
    <message>
        <source>BASS plugin</source>
        <translation>Плагин BASS</translation>
    </message>
    <message>
        <source>BASS Plugin</source>
        <translation>Плагин BASS</translation>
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
    <name>KcBassFileFailure</name>
    <message>
        <source>The file&apos;s disk or network share does not answer</source>
        <translation>Диск или сетевой ресурс файла не отвечает</translation>
    </message>
    <message>
        <source>The file stopped arriving: its disk or network share does not answer</source>
        <translation>Файл перестал поступать: его диск или сетевой ресурс не отвечает</translation>
    </message>
</context>
<context>
    <name>KcBassSettingsWidget</name>
    <message>
        <source>Form</source>
        <translation>Форма</translation>
    </message>
    <message>
        <source>Playback</source>
        <translation>Воспроизведение</translation>
    </message>
    <message>
        <source>Prevent channels being played when the output is paused</source>
        <translation>Не воспроизводить каналы, пока вывод приостановлен</translation>
    </message>
    <message>
        <source>Update period of playback buffers</source>
        <translation>Период обновления буферов воспроизведения</translation>
    </message>
    <message>
        <source> ms</source>
        <translation> мс</translation>
    </message>
    <message>
        <source>Number of update threads</source>
        <translation>Число потоков обновления</translation>
    </message>
    <message>
        <source>Buffers</source>
        <translation>Буферы</translation>
    </message>
    <message>
        <source>Playback buffer length</source>
        <translation>Длина буфера воспроизведения</translation>
    </message>
    <message>
        <source>Output device buffer length</source>
        <translation>Длина буфера устройства вывода</translation>
    </message>
    <message>
        <source>Internet Streams</source>
        <translation>Интернет-потоки</translation>
    </message>
    <message>
        <source>Internet download buffer length</source>
        <translation>Длина буфера загрузки из интернета</translation>
    </message>
    <message>
        <source>Amount to pre-buffer when opening internet streams</source>
        <translation>Предзагрузка при открытии интернет-потоков</translation>
    </message>
    <message>
        <source> %</source>
        <translation> %</translation>
    </message>
    <message>
        <source>Time to wait for a server to deliver more data</source>
        <translation>Время ожидания новых данных от сервера</translation>
    </message>
    <message>
        <source>Time to wait for a server to respond to a connection request</source>
        <translation>Время ожидания ответа сервера на подключение</translation>
    </message>
    <message>
        <source>Curves</source>
        <translation>Кривые</translation>
    </message>
    <message>
        <source>Panning translation curve</source>
        <translation>Кривая панорамы</translation>
    </message>
    <message>
        <source>Linear</source>
        <translation>Линейная</translation>
    </message>
    <message>
        <source>Logarithmic</source>
        <translation>Логарифмическая</translation>
    </message>
    <message>
        <source>Volume translation curve</source>
        <translation>Кривая громкости</translation>
    </message>
</context>
<context>
    <name>KcBassSoundEngine</name>
    <message>
        <source>Bass engine</source>
        <translation>Движок BASS</translation>
    </message>
    <message>
        <source>The powerful sound engine from the un4seen</source>
        <translation>Мощный звуковой движок от un4seen</translation>
    </message>
    <message>
        <source>Unsupported file format</source>
        <translation>Неподдерживаемый формат файла</translation>
    </message>
    <message>
        <source>The sound device &quot;%1&quot; went away</source>
        <translation>Звуковое устройство «%1» пропало</translation>
    </message>
    <message>
        <source>The sound device &quot;%1&quot; cannot be opened</source>
        <translation>Не удаётся открыть звуковое устройство «%1»</translation>
    </message>
    <message>
        <source>The file cannot be opened</source>
        <translation>Файл не открывается</translation>
    </message>
    <message>
        <source>The file cannot be read (error %1)</source>
        <translation>Файл не читается (ошибка %1)</translation>
    </message>
</context>
<context>
    <name>KcBassStationFailure</name>
    <message>
        <source>The station does not answer</source>
        <translation>Станция не отвечает</translation>
    </message>
    <message>
        <source>The station answered with HTTP error %1</source>
        <translation>Станция ответила ошибкой HTTP %1</translation>
    </message>
    <message>
        <source>The station sends no audio stream</source>
        <translation>Станция не передаёт звуковой поток</translation>
    </message>
    <message>
        <source>The station stopped sending</source>
        <translation>Станция перестала передавать данные</translation>
    </message>
    <message>
        <source>The station closed the stream</source>
        <translation>Станция закрыла поток</translation>
    </message>
    <message>
        <source>Cannot connect to the station</source>
        <translation>Не удаётся подключиться к станции</translation>
    </message>
</context>
<context>
    <name>KcCoreEngine</name>
    <message>
        <source>Temp</source>
        <translation>Буфер</translation>
    </message>
    <message>
        <source>Cannot play %1: the file is missing</source>
        <translation>Невозможно воспроизвести %1: файл не найден</translation>
    </message>
    <message>
        <source>Cannot play %1: the player does not support its format</source>
        <translation>Невозможно воспроизвести %1: формат файла не поддерживается</translation>
    </message>
    <message>
        <source>Cannot play %1: %2</source>
        <translation>Невозможно воспроизвести %1: %2</translation>
    </message>
    <message numerus="yes">
        <source>None of the %n tracks tried could be played</source>
        <translation>
            <numerusform>Не удалось воспроизвести ни одного из %n опробованного трека</numerusform>
            <numerusform>Не удалось воспроизвести ни одного из %n опробованных треков</numerusform>
            <numerusform>Не удалось воспроизвести ни одного из %n опробованных треков</numerusform>
        </translation>
    </message>
    <message>
        <source>a plug-in&apos;s stored settings are damaged and dropped with those after them</source>
        <translation>сохранённые настройки модуля повреждены и сброшены вместе со следующими за ними</translation>
    </message>
    <message numerus="yes">
        <source>Cannot open %1: no such file or folder</source>
        <translation>
            <numerusform>Не удаётся открыть %1: нет такого файла или папки</numerusform>
            <numerusform>Не удаётся открыть %1: нет таких файлов или папок</numerusform>
            <numerusform>Не удаётся открыть %1: нет таких файлов или папок</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Cannot play %n files, the first %1: the player does not support their format</source>
        <translation>
            <numerusform>Невозможно воспроизвести %n файл, первый %1: формат не поддерживается</numerusform>
            <numerusform>Невозможно воспроизвести %n файла, первый %1: формат не поддерживается</numerusform>
            <numerusform>Невозможно воспроизвести %n файлов, первый %1: формат не поддерживается</numerusform>
        </translation>
    </message>
    <message>
        <source>Skipped %1: it is not audio, or it is damaged</source>
        <translation>Пропущен %1: это не звук, или файл повреждён</translation>
    </message>
    <message numerus="yes">
        <source>Skipped %n files that are not audio or are damaged, the first %1</source>
        <translation>
            <numerusform>Пропущен %n файл, не звук или повреждённый, первый %1</numerusform>
            <numerusform>Пропущено %n файла, не звук или повреждённые, первый %1</numerusform>
            <numerusform>Пропущено %n файлов, не звук или повреждённые, первый %1</numerusform>
        </translation>
    </message>
    <message>
        <source>Skipped %1: its disk or network share does not answer</source>
        <translation>Пропущен %1: его диск или сетевой ресурс не отвечает</translation>
    </message>
    <message numerus="yes">
        <source>Skipped %n files whose disk or network share does not answer, the first %1</source>
        <translation>
            <numerusform>Пропущен %n файл, чей диск или сетевой ресурс не отвечает, первый %1</numerusform>
            <numerusform>Пропущено %n файла, чей диск или сетевой ресурс не отвечает, первый %1</numerusform>
            <numerusform>Пропущено %n файлов, чей диск или сетевой ресурс не отвечает, первый %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Cannot open %1: its disk or network share does not answer</source>
        <translation>
            <numerusform>Не удалось открыть %1: диск или сетевой ресурс не отвечает</numerusform>
            <numerusform>Не удалось открыть %1: диски или сетевые ресурсы не отвечают</numerusform>
            <numerusform>Не удалось открыть %1: диски или сетевые ресурсы не отвечают</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 ends early, at %2 instead of %3: the file is shorter than when it was added</source>
        <translation>%1 заканчивается раньше, в %2 вместо %3: файл стал короче, чем был при добавлении</translation>
    </message>
    <message>
        <source>Cannot play %1: its disk or network share does not answer</source>
        <translation>Невозможно воспроизвести %1: его диск или сетевой ресурс не отвечает</translation>
    </message>
</context>
<context>
    <name>KcDatabaseRecovery</name>
    <message>
        <source>Fatal error</source>
        <translation>Критическая ошибка</translation>
    </message>
    <message>
        <source>The database &quot;%1&quot; cannot be opened: %2</source>
        <translation>Не удаётся открыть базу данных «%1»: %2</translation>
    </message>
    <message>
        <source>The database &quot;%1&quot; is damaged, and no copy of it could be kept beside it: Kestrella leaves it as it is.</source>
        <translation>База данных «%1» повреждена, и сохранить её копию рядом с ней не удалось: Kestrella оставляет её без изменений.</translation>
    </message>
    <message>
        <source>The database &quot;%1&quot; is damaged and could not be rebuilt.</source>
        <translation>База данных «%1» повреждена, и восстановить её не удалось.</translation>
    </message>
    <message>
        <source>Damaged database</source>
        <translation>Повреждённая база данных</translation>
    </message>
    <message>
        <source>The database &quot;%1&quot; is damaged and nothing in it can be read.

Start with an empty library? The damaged file is kept as &quot;%2&quot;.</source>
        <translation>База данных «%1» повреждена, и прочитать из неё ничего не удаётся.

Начать с пустой фонотекой? Повреждённый файл сохранён как «%2».</translation>
    </message>
    <message>
        <source>Kestrella starts with an empty library. The damaged file is kept as &quot;%1&quot;.</source>
        <translation>Kestrella начинает работу с пустой фонотекой. Повреждённый файл сохранён как «%1».</translation>
    </message>
    <message>
        <source>The database &quot;%1&quot; cannot be written: the file or its folder is read-only. Kestrella does not make your files writable; make them writable and start it again.</source>
        <translation>Невозможно записать базу данных «%1»: файл или его папка доступны только для чтения. Kestrella не делает ваши файлы доступными для записи; разрешите запись и запустите программу снова.</translation>
    </message>
    <message>
        <source>The database &quot;%1&quot; is damaged and could not be rebuilt: the disk is too full. Kestrella needs about %2 MB free in &quot;%3&quot; to keep a copy of the damaged file and build a sound one. Nothing was changed; free some room and start Kestrella again.</source>
        <translation>База данных «%1» повреждена, и восстановить её не удалось: диск переполнен. Чтобы сохранить копию повреждённого файла и собрать исправный, Kestrella нужно около %2 МБ свободного места в «%3». Ничего не изменено; освободите место и запустите Kestrella снова.</translation>
    </message>
    <message>
        <source>The database &quot;%1&quot; is damaged and could not be rebuilt. Nothing was changed.</source>
        <translation>База данных «%1» повреждена, и восстановить её не удалось. Ничего не изменено.</translation>
    </message>
    <message>
        <source>The database of the library and the playlists was damaged. Kestrella rebuilt it from what could still be read: %1 tracks and %2 playlist entries were kept, and nothing was lost.</source>
        <translation>База данных фонотеки и плейлистов была повреждена. Kestrella восстановила её из того, что ещё удалось прочитать: сохранено треков — %1, записей плейлистов — %2, ничего не потеряно.</translation>
    </message>
    <message>
        <source>The database of the library and the playlists was damaged. Kestrella rebuilt it from what could still be read: %1 tracks and %2 playlist entries were kept, and about %3 tracks and %4 playlist entries were lost.</source>
        <translation>База данных фонотеки и плейлистов была повреждена. Kestrella восстановила её из того, что ещё удалось прочитать: сохранено треков — %1, записей плейлистов — %2; потеряно примерно треков — %3, записей плейлистов — %4.</translation>
    </message>
    <message>
        <source>The damaged file is kept as &quot;%1&quot;.</source>
        <translation>Повреждённый файл сохранён как «%1».</translation>
    </message>
    <message>
        <source>The database &quot;%1&quot; is damaged and could not be replaced by the rebuilt one. Nothing was changed.</source>
        <translation>База данных «%1» повреждена, и заменить её восстановленной не удалось. Ничего не изменено.</translation>
    </message>
    <message>
        <source>The database &quot;%1&quot; is damaged and could not be replaced by the rebuilt one. The damaged file is kept as &quot;%2&quot;.</source>
        <translation>База данных «%1» повреждена, и заменить её восстановленной не удалось. Повреждённый файл сохранён как «%2».</translation>
    </message>
    <message>
        <source>The database of the library and the playlists was found damaged while Kestrella ran. Nothing more can be saved in it: what you change now (tracks added, playlists renamed, entries removed) is not kept.

Quit Kestrella and start it again: it rebuilds the database from what can still be read.</source>
        <translation>Во время работы Kestrella обнаружила, что база данных фонотеки и плейлистов повреждена. Сохранить в ней больше ничего нельзя: то, что вы меняете сейчас (добавленные треки, переименованные плейлисты, удалённые записи), не сохранится.

Закройте Kestrella и запустите её снова: она восстановит базу данных из того, что ещё удастся прочитать.</translation>
    </message>
    <message>
        <source>Playlists whose names could not be read: %1. Their entries are kept, each in its old order, in %2.</source>
        <translation>Плейлистов, названия которых прочитать не удалось: %1. Их записи сохранены, каждый в прежнем порядке, в %2.</translation>
    </message>
    <message>
        <source>Entries whose place in a playlist could not be read are in the playlist &quot;%1&quot;.</source>
        <translation>Записи, место которых в плейлисте прочитать не удалось, находятся в плейлисте «%1».</translation>
    </message>
    <message>
        <source>The database of the library and the playlists was damaged. Kestrella rebuilt it from what could still be read: %1 tracks and %2 playlist entries were kept, and only the names of playlists were lost.</source>
        <translation>База данных фонотеки и плейлистов была повреждена. Kestrella восстановила её из того, что ещё удалось прочитать: сохранено треков — %1, записей плейлистов — %2; потеряны только названия плейлистов.</translation>
    </message>
    <message>
        <source>The disk that holds &quot;%1&quot; is full: %2 MB are free there. Kestrella started, but it cannot keep what you change (tracks added, playlists, settings) until about %3 MB are free. Free some room on that disk.</source>
        <translation>Диск, на котором находится «%1», заполнен: свободно %2 МБ. Kestrella запущена, но не сможет сохранять изменения (добавленные треки, плейлисты, настройки), пока не освободится около %3 МБ. Освободите место на этом диске.</translation>
    </message>
    <message>
        <source>Full disk</source>
        <translation>Диск заполнен</translation>
    </message>
    <message>
        <source>The disk that holds &quot;%1&quot; is full: Kestrella cannot open its database &quot;%2&quot; there. It needs about %3 MB free in that folder (%4 MB are free now). Free some room on that disk and start Kestrella again; nothing was changed.</source>
        <translation>Диск, на котором находится «%1», заполнен: Kestrella не может открыть там свою базу данных «%2». Нужно около %3 МБ свободного места в этой папке (сейчас свободно %4 МБ). Освободите место на этом диске и запустите Kestrella снова; ничего не изменено.</translation>
    </message>
</context>
<context>
    <name>KcDirModelConcurentHelper</name>
    <message>
        <source>Remote Drive</source>
        <translation>Сетевой диск</translation>
    </message>
    <message>
        <source>CD-ROM Drive</source>
        <translation>CD-дисковод</translation>
    </message>
    <message>
        <source>Removable Drive</source>
        <translation>Съёмный диск</translation>
    </message>
    <message>
        <source>Local Disk</source>
        <translation>Локальный диск</translation>
    </message>
</context>
<context>
    <name>KcEqualizerManager</name>
    <message>
        <source>Saving preset</source>
        <translation>Сохранение пресета</translation>
    </message>
    <message>
        <source>Input name for current preset:</source>
        <translation>Введите имя текущего пресета:</translation>
    </message>
    <message>
        <source>New preset</source>
        <translation>Новый пресет</translation>
    </message>
    <message>
        <source>A preset name cannot contain &quot;,&quot; or &quot;|&quot;.</source>
        <translation>Имя пресета не может содержать «,» или «|».</translation>
    </message>
</context>
<context>
    <name>KcEqualizerPresetsEditor</name>
    <message>
        <source>Equalizer Presets</source>
        <translation>Пресеты эквалайзера</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Переименовать</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Import...</source>
        <translation>Импорт...</translation>
    </message>
    <message>
        <source>Export...</source>
        <translation>Экспорт...</translation>
    </message>
    <message>
        <source>Defaults</source>
        <translation>Стандартные</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Название</translation>
    </message>
    <message>
        <source>Rename preset</source>
        <translation>Переименование пресета</translation>
    </message>
    <message>
        <source>Input new name for preset:</source>
        <translation>Введите новое имя пресета:</translation>
    </message>
    <message>
        <source>Import presets</source>
        <translation>Импорт пресетов</translation>
    </message>
    <message>
        <source>No presets could be read from %1.</source>
        <translation>Не удалось прочитать ни одного пресета из %1.</translation>
    </message>
    <message>
        <source>Export presets</source>
        <translation>Экспорт пресетов</translation>
    </message>
    <message>
        <source>The presets could not be written to %1.</source>
        <translation>Не удалось записать пресеты в %1.</translation>
    </message>
    <message>
        <source>Equalizer presets (*.%1)</source>
        <translation>Предустановки эквалайзера (*.%1)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Все файлы (*)</translation>
    </message>
</context>
<context>
    <name>KcEqualizerSettingsWindow</name>
    <message>
        <source>Effects</source>
        <translation>Эффекты</translation>
    </message>
    <message>
        <source>Chorus</source>
        <translation>Хорус</translation>
    </message>
    <message>
        <source>Distortion</source>
        <translation>Дисторшн</translation>
    </message>
    <message>
        <source>Echo</source>
        <translation>Эхо</translation>
    </message>
    <message>
        <source>Flange</source>
        <translation>Флэнжер</translation>
    </message>
    <message>
        <source>Reverb</source>
        <translation>Реверб</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>Скорость</translation>
    </message>
    <message>
        <source>Pitch</source>
        <translation>Тон</translation>
    </message>
    <message>
        <source>Tempo</source>
        <translation>Темп</translation>
    </message>
    <message>
        <source>Rate</source>
        <translation>Частота</translation>
    </message>
    <message>
        <source>Balance</source>
        <translation>Баланс</translation>
    </message>
    <message>
        <source>Inverse channels</source>
        <translation>Поменять каналы местами</translation>
    </message>
    <message>
        <source>Defaults</source>
        <translation>По умолчанию</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Equalizer Sound Effects</source>
        <translation>Звуковые эффекты эквалайзера</translation>
    </message>
</context>
<context>
    <name>KcFolderSelector</name>
    <message>
        <source>Browse for folder</source>
        <translation>Выбор папки</translation>
    </message>
    <message>
        <source>Recursive</source>
        <translation>Включая подпапки</translation>
    </message>
    <message>
        <source>Deselect all</source>
        <translation>Снять выбор</translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>Выбрать все</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>&quot;%1&quot; has not answered yet; tick the folders to add, or type another path</source>
        <translation>Путь «%1» ещё не ответил; отметьте папки для добавления или введите другой путь</translation>
    </message>
    <message>
        <source>Tick the folders to add, or type the path of one</source>
        <translation>Отметьте папки для добавления или введите путь к папке</translation>
    </message>
</context>
<context>
    <name>KcGuiEngine</name>
    <message>
        <source>Player settings</source>
        <translation>Настройки плеера</translation>
    </message>
    <message>
        <source>Playlist settings</source>
        <translation>Настройки плейлиста</translation>
    </message>
    <message>
        <source>Equalizer settings</source>
        <translation>Настройки эквалайзера</translation>
    </message>
    <message>
        <source>Player menu</source>
        <translation>Меню плеера</translation>
    </message>
    <message>
        <source>Show/Hide playlist</source>
        <translation>Показать/скрыть плейлист</translation>
    </message>
    <message>
        <source>Close window</source>
        <translation>Закрыть окно</translation>
    </message>
    <message>
        <source>Minimize window</source>
        <translation>Свернуть окно</translation>
    </message>
    <message>
        <source>Show/Hide equalizer</source>
        <translation>Показать/скрыть эквалайзер</translation>
    </message>
    <message>
        <source>Open file(s)</source>
        <translation>Открыть файлы</translation>
    </message>
    <message>
        <source>Next track</source>
        <translation>Следующий трек</translation>
    </message>
    <message>
        <source>Previous track</source>
        <translation>Предыдущий трек</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Воспроизвести</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Пауза</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Стоп</translation>
    </message>
    <message>
        <source>Copy file to clipboard</source>
        <translation>Копировать файл в буфер обмена</translation>
    </message>
    <message>
        <source>Show track information</source>
        <translation>Информация о треке</translation>
    </message>
    <message>
        <source>Previous tab</source>
        <translation>Предыдущая вкладка</translation>
    </message>
    <message>
        <source>Next tab</source>
        <translation>Следующая вкладка</translation>
    </message>
    <message>
        <source>Previous playlist</source>
        <translation>Предыдущий плейлист</translation>
    </message>
    <message>
        <source>Next playlist</source>
        <translation>Следующий плейлист</translation>
    </message>
    <message>
        <source>Remove file from disk</source>
        <translation>Удалить файл с диска</translation>
    </message>
    <message>
        <source>Remove track from playlist</source>
        <translation>Убрать трек из плейлиста</translation>
    </message>
    <message>
        <source>Equalizer library</source>
        <translation>Пресеты эквалайзера</translation>
    </message>
    <message>
        <source>Add file(s)/folder</source>
        <translation>Добавить файлы или папку</translation>
    </message>
    <message>
        <source>Remove file(s)</source>
        <translation>Убрать файлы</translation>
    </message>
    <message>
        <source>Misc</source>
        <translation>Разное</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>Сортировка</translation>
    </message>
    <message>
        <source>Quick filter</source>
        <translation>Быстрый фильтр</translation>
    </message>
    <message>
        <source>Always on top</source>
        <translation>Поверх всех окон</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Выключить звук</translation>
    </message>
    <message>
        <source>Switch equalizer on/off</source>
        <translation>Включить/выключить эквалайзер</translation>
    </message>
    <message>
        <source>Capture stream</source>
        <translation>Записать поток</translation>
    </message>
    <message>
        <source>Shuffle tracks</source>
        <translation>Случайный порядок</translation>
    </message>
    <message>
        <source>Repeat track</source>
        <translation>Повтор трека</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Громкость</translation>
    </message>
    <message>
        <source>Balance</source>
        <translation>Баланс</translation>
    </message>
    <message>
        <source>Buffering %1%</source>
        <translation>Буферизация %1%</translation>
    </message>
    <message>
        <source>Hz</source>
        <translation>Гц</translation>
    </message>
    <message>
        <source>kHz</source>
        <translation>кГц</translation>
    </message>
    <message>
        <source>Preamp</source>
        <translation>Предусиление</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Позиция</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Поиск</translation>
    </message>
    <message>
        <source>About Kestrella...</source>
        <translation>О программе Kestrella...</translation>
    </message>
    <message>
        <source>Open file...</source>
        <translation>Открыть файл...</translation>
    </message>
    <message>
        <source>Open folder...</source>
        <translation>Открыть папку...</translation>
    </message>
    <message>
        <source>File information</source>
        <translation>Информация о файле</translation>
    </message>
    <message>
        <source>Equalizer sound effects</source>
        <translation>Звуковые эффекты</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>Plug-ins</source>
        <translation>Плагины</translation>
    </message>
    <message>
        <source>Skins</source>
        <translation>Скины</translation>
    </message>
    <message>
        <source>Hotkeys</source>
        <translation>Горячие клавиши</translation>
    </message>
    <message>
        <source>Localization</source>
        <translation>Язык</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Выход</translation>
    </message>
    <message>
        <source>Show/Hide player</source>
        <translation>Показать/скрыть плеер</translation>
    </message>
    <message>
        <source>Play/Pause</source>
        <translation>Воспроизведение/пауза</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>Загрузить</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Сбросить</translation>
    </message>
    <message>
        <source>Add files</source>
        <translation>Добавить файлы</translation>
    </message>
    <message>
        <source>Add folder</source>
        <translation>Добавить папку</translation>
    </message>
    <message>
        <source>Add playlist</source>
        <translation>Добавить плейлист</translation>
    </message>
    <message>
        <source>Add radio</source>
        <translation>Добавить радио</translation>
    </message>
    <message>
        <source>Remove selected</source>
        <translation>Убрать выбранные</translation>
    </message>
    <message>
        <source>Remove all</source>
        <translation>Убрать все</translation>
    </message>
    <message>
        <source>Move to current track</source>
        <translation>Перейти к текущему треку</translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>Выбрать все</translation>
    </message>
    <message>
        <source>Deselect all</source>
        <translation>Снять выбор</translation>
    </message>
    <message>
        <source>Invert selection</source>
        <translation>Обратить выбор</translation>
    </message>
    <message>
        <source>No sorting</source>
        <translation>Без сортировки</translation>
    </message>
    <message>
        <source>Sort by title</source>
        <translation>По названию</translation>
    </message>
    <message>
        <source>Sort by artist</source>
        <translation>По исполнителю</translation>
    </message>
    <message>
        <source>Sort by album</source>
        <translation>По альбому</translation>
    </message>
    <message>
        <source>Sort by genre</source>
        <translation>По жанру</translation>
    </message>
    <message>
        <source>Sort by year</source>
        <translation>По году</translation>
    </message>
    <message>
        <source>Sort by length</source>
        <translation>По длительности</translation>
    </message>
    <message>
        <source>Sort by rating</source>
        <translation>По рейтингу</translation>
    </message>
    <message>
        <source>Add to quick filter</source>
        <translation>Добавить в быстрый фильтр</translation>
    </message>
    <message>
        <source>New version available</source>
        <translation>Доступна новая версия</translation>
    </message>
    <message>
        <source>Click here to start updater</source>
        <translation>Нажмите здесь, чтобы запустить обновление</translation>
    </message>
    <message>
        <source>The recording could not be saved as %1.
It is kept in %2.</source>
        <translation>Не удалось сохранить запись как %1.
Она осталась в %2.</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>Подключение...</translation>
    </message>
    <message>
        <source>This effect is not supported in beta version!</source>
        <translation>Этот эффект не поддерживается в бета-версии!</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Открыть</translation>
    </message>
    <message>
        <source>Open playlist</source>
        <translation>Открыть плейлист</translation>
    </message>
    <message>
        <source>Confirm delete</source>
        <translation>Подтверждение удаления</translation>
    </message>
    <message>
        <source>Attention! This action will lead to the physical 
removal of the playing track from the disk.

Are you sure you want to continue?</source>
        <translation>Внимание! Это действие приведёт к физическому 
удалению воспроизводимого трека с диска.

Вы действительно хотите продолжить?</translation>
    </message>
    <message>
        <source>Confirm exit</source>
        <translation>Подтверждение выхода</translation>
    </message>
    <message>
        <source>Playlist in processing state now and some data will be lost.
You are sure want to exit?</source>
        <translation>Плейлист сейчас обрабатывается, и часть данных будет потеряна.
Вы действительно хотите выйти?</translation>
    </message>
    <message>
        <source>Playback</source>
        <translation>Воспроизведение</translation>
    </message>
    <message>
        <source>Playlist</source>
        <translation>Плейлист</translation>
    </message>
    <message>
        <source>Windows</source>
        <translation>Окна</translation>
    </message>
    <message>
        <source>Stop playback</source>
        <translation>Остановить воспроизведение</translation>
    </message>
    <message>
        <source>Volume up</source>
        <translation>Громче</translation>
    </message>
    <message>
        <source>Volume down</source>
        <translation>Тише</translation>
    </message>
    <message>
        <source>Open files</source>
        <translation>Открыть файлы</translation>
    </message>
    <message>
        <source>Delete selected</source>
        <translation>Убрать выбранные</translation>
    </message>
    <message>
        <source>Mininize to tray</source>
        <translation>Свернуть в трей</translation>
    </message>
    <message>
        <source>Skin</source>
        <translation>Скин</translation>
    </message>
    <message>
        <source>The skin &quot;%1&quot; cannot be used and &quot;%2&quot; stays.

%3</source>
        <translation>Скин &quot;%1&quot; нельзя использовать, остаётся &quot;%2&quot;.

%3</translation>
    </message>
    <message>
        <source>All supported</source>
        <translation>Все поддерживаемые</translation>
    </message>
    <message>
        <source>Playlists</source>
        <translation>Списки воспроизведения</translation>
    </message>
    <message>
        <source>All files</source>
        <translation>Все файлы</translation>
    </message>
    <message>
        <source>the hot-key document cannot be read; the default hot keys are used</source>
        <translation>описание горячих клавиш не читается; используются клавиши по умолчанию</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>Запись</translation>
    </message>
    <message>
        <source>The end of the recording could not be written: %1. The saved recording may be incomplete.</source>
        <translation>Конец записи не удалось записать: %1. Сохранённая запись может быть неполной.</translation>
    </message>
    <message>
        <source>The recording stopped: %1.</source>
        <translation>Запись остановлена: %1.</translation>
    </message>
    <message>
        <source>Save what was recorded before the recording stopped?</source>
        <translation>Сохранить то, что было записано до остановки?</translation>
    </message>
    <message>
        <source>WAVE sound (*.wav)</source>
        <translation>Звук WAVE (*.wav)</translation>
    </message>
    <message>
        <source>Kestrella</source>
        <translation>Kestrella</translation>
    </message>
    <message>
        <source>Attention! This action will lead to the physical 
removal of the playing track from the disk.

%1

Are you sure you want to continue?</source>
        <translation>Внимание! Это действие приведёт к физическому 
удалению воспроизводимого трека с диска.

%1

Вы действительно хотите продолжить?</translation>
    </message>
    <message>
        <source>There is nothing to play in this playlist</source>
        <translation>В этом плейлисте нечего воспроизводить</translation>
    </message>
    <message>
        <source>Cannot add the station %1: its address must begin with http://, https:// or ftp://</source>
        <translation>Невозможно добавить станцию %1: её адрес должен начинаться с http://, https:// или ftp://</translation>
    </message>
</context>
<context>
    <name>KcHotkeyModel</name>
    <message>
        <source>Action</source>
        <translation>Действие</translation>
    </message>
    <message>
        <source>Local</source>
        <translation>Локальная</translation>
    </message>
    <message>
        <source>Alternate</source>
        <translation>Вторая</translation>
    </message>
    <message>
        <source>Global</source>
        <translation>Глобальная</translation>
    </message>
</context>
<context>
    <name>KcInputDialog</name>
    <message>
        <source>Input</source>
        <translation>Ввод</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Форма</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>KcLanguageManager</name>
    <message>
        <source>DESCRIPTION_TEMPLATE</source>
        <translation>Русский язык интерфейса</translation>
    </message>
    <message>
        <source>Default language</source>
        <translation>Язык по умолчанию</translation>
    </message>
</context>
<context>
    <name>KcMonkeyAudioTrackProviderPlugin</name>
    <message>
        <source>Provide tracks for Monkey&apos;s Audio files</source>
        <translation>Треки из файлов Monkey&apos;s Audio</translation>
    </message>
</context>
<context>
    <name>KcPlayerSettings</name>
    <message>
        <source>The old file is kept as &quot;%1&quot;.</source>
        <translation>Старый файл сохранён как «%1».</translation>
    </message>
    <message>
        <source>The old file cannot be kept: %1.</source>
        <translation>Старый файл не удалось сохранить: %1.</translation>
    </message>
    <message>
        <source>it is larger than %1 MB</source>
        <translation>он больше %1 МБ</translation>
    </message>
    <message>
        <source>it cannot be deciphered or is no settings document</source>
        <translation>он не расшифровывается или не является файлом настроек</translation>
    </message>
    <message>
        <source>its root element is &quot;%1&quot;, not &quot;%2&quot;</source>
        <translation>его корневой элемент «%1», а не «%2»</translation>
    </message>
    <message>
        <source>The settings file &quot;%1&quot; cannot be read (%2); the player starts with default settings.</source>
        <translation>Файл настроек «%1» не читается (%2); плеер запускается с настройками по умолчанию.</translation>
    </message>
    <message>
        <source>These settings in &quot;%1&quot; cannot be read and are back to their defaults: %2.</source>
        <translation>Эти настройки в «%1» не читаются и сброшены к значениям по умолчанию: %2.</translation>
    </message>
    <message>
        <source>The stored &quot;%1&quot; cannot be used (%2).</source>
        <translation>Сохранённое значение «%1» нельзя использовать (%2).</translation>
    </message>
    <message>
        <source>The settings cannot be saved to &quot;%1&quot;: %2. Your changes are kept while the player runs and saved as soon as the file can be written.</source>
        <translation>Настройки не удаётся сохранить в «%1»: %2. Изменения хранятся, пока плеер работает, и будут сохранены, как только файл можно будет записать.</translation>
    </message>
</context>
<context>
    <name>KcPlayerSettingsDialog</name>
    <message>
        <source>Settings</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>General Settings</source>
        <translation>Общие настройки</translation>
    </message>
    <message>
        <source>File Types</source>
        <translation>Типы файлов</translation>
    </message>
    <message>
        <source>Control</source>
        <translation>Управление</translation>
    </message>
    <message>
        <source>Tray Icon</source>
        <translation>Значок в трее</translation>
    </message>
    <message>
        <source>Hotkeys</source>
        <translation>Горячие клавиши</translation>
    </message>
    <message>
        <source>Playlist</source>
        <translation>Плейлист</translation>
    </message>
    <message>
        <source>Actions</source>
        <translation>Действия</translation>
    </message>
    <message>
        <source>Track Information</source>
        <translation>Информация о треке</translation>
    </message>
    <message>
        <source>Startup &amp; Shutdown</source>
        <translation>Запуск и выход</translation>
    </message>
    <message>
        <source>Localization</source>
        <translation>Язык</translation>
    </message>
    <message>
        <source>Misc</source>
        <translation>Разное</translation>
    </message>
    <message>
        <source>Plug-ins</source>
        <translation>Плагины</translation>
    </message>
    <message>
        <source>Sound Engines</source>
        <translation>Звуковые движки</translation>
    </message>
    <message>
        <source>Sound Engine Extensions</source>
        <translation>Расширения движка</translation>
    </message>
    <message>
        <source>Add-ons</source>
        <translation>Дополнения</translation>
    </message>
    <message>
        <source>Visualization Engines</source>
        <translation>Визуализаторы</translation>
    </message>
    <message>
        <source>Visualizations</source>
        <translation>Визуализации</translation>
    </message>
    <message>
        <source>Track Providers</source>
        <translation>Поставщики треков</translation>
    </message>
    <message>
        <source>Encoding Detectors</source>
        <translation>Кодировки тегов</translation>
    </message>
    <message>
        <source>Skins</source>
        <translation>Скины</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Параметры</translation>
    </message>
    <message>
        <source>Sound Engine Selection</source>
        <translation>Выбор звукового движка</translation>
    </message>
    <message>
        <source>Switch to</source>
        <translation>Переключить</translation>
    </message>
    <message>
        <source>Output device:</source>
        <translation>Устройство вывода:</translation>
    </message>
    <message>
        <source>Launch player on operating system startup</source>
        <translation>Запускать плеер при входе в систему</translation>
    </message>
    <message>
        <source>Check updates on startup</source>
        <translation>Проверять обновления при запуске</translation>
    </message>
    <message>
        <source>Check now</source>
        <translation>Проверить сейчас</translation>
    </message>
    <message>
        <source>Internet Connection</source>
        <translation>Подключение к интернету</translation>
    </message>
    <message>
        <source>User agent</source>
        <translation>User-Agent</translation>
    </message>
    <message>
        <source>Direct connection</source>
        <translation>Прямое подключение</translation>
    </message>
    <message>
        <source>Use system settings</source>
        <translation>Системные настройки</translation>
    </message>
    <message>
        <source>Use proxy</source>
        <translation>Через прокси-сервер</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>Сервер</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Порт</translation>
    </message>
    <message>
        <source>Proxy authentification requied</source>
        <translation>Прокси-сервер требует авторизации</translation>
    </message>
    <message>
        <source>Username</source>
        <translation>Имя пользователя</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Пароль</translation>
    </message>
    <message>
        <source>File Types Association</source>
        <translation>Связь с типами файлов</translation>
    </message>
    <message>
        <source>File Groups</source>
        <translation>Группы файлов</translation>
    </message>
    <message>
        <source>Language Packs</source>
        <translation>Языковые пакеты</translation>
    </message>
    <message>
        <source>Skin Selection</source>
        <translation>Выбор скина</translation>
    </message>
    <message>
        <source>&lt;a href=&quot;https://kestrella.org/skins&quot;&gt;Get more skins&lt;/a&gt;</source>
        <translation>&lt;a href=&quot;https://kestrella.org/skins&quot;&gt;Больше скинов&lt;/a&gt;</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Параметры</translation>
    </message>
    <message>
        <source>Use style from selected skin</source>
        <translation>Стиль из выбранного скина</translation>
    </message>
    <message>
        <source>Use fonts from selected skin</source>
        <translation>Шрифты из выбранного скина</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Цвет</translation>
    </message>
    <message>
        <source>Use custom skin color</source>
        <translation>Свой цвет скина</translation>
    </message>
    <message>
        <source>Installed Plug-ins</source>
        <translation>Установленные плагины</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>Группа</translation>
    </message>
    <message>
        <source>Enable</source>
        <translation>Включить</translation>
    </message>
    <message>
        <source>Settings...</source>
        <translation>Настройки...</translation>
    </message>
    <message>
        <source>Disable global hotkeys</source>
        <translation>Отключить глобальные горячие клавиши</translation>
    </message>
    <message>
        <source>Defaults</source>
        <translation>По умолчанию</translation>
    </message>
    <message>
        <source>Startup Mode</source>
        <translation>Режим запуска</translation>
    </message>
    <message>
        <source>Previous state</source>
        <translation>Как при выходе</translation>
    </message>
    <message>
        <source>Minimize to tray</source>
        <translation>Свернуть в трей</translation>
    </message>
    <message>
        <source>Show main window</source>
        <translation>Показать главное окно</translation>
    </message>
    <message>
        <source>Startup Behavior</source>
        <translation>Действие при запуске</translation>
    </message>
    <message>
        <source>Start a playlist from the beginning</source>
        <translation>Начать плейлист сначала</translation>
    </message>
    <message>
        <source>Resume playback from the current position</source>
        <translation>Продолжить с места остановки</translation>
    </message>
    <message>
        <source>Do nothing</source>
        <translation>Ничего не делать</translation>
    </message>
    <message>
        <source>Volume At Startup</source>
        <translation>Громкость при запуске</translation>
    </message>
    <message>
        <source>Set volume</source>
        <translation>Установить громкость</translation>
    </message>
    <message>
        <source>Restore the volume of the previous session</source>
        <translation>Восстановить громкость прошлого сеанса</translation>
    </message>
    <message>
        <source>Track Information Window</source>
        <translation>Окно информации о треке</translation>
    </message>
    <message>
        <source>Show track information window</source>
        <translation>Показывать окно информации о треке</translation>
    </message>
    <message>
        <source>Show animation:</source>
        <translation>Анимация:</translation>
    </message>
    <message>
        <source>Visible time (0 - no autohide)</source>
        <translation>Время показа (0 — не скрывать)</translation>
    </message>
    <message>
        <source> ms</source>
        <translation> мс</translation>
    </message>
    <message>
        <source>Sliders sansability</source>
        <translation>Чувствительность ползунков</translation>
    </message>
    <message>
        <source>Creepline</source>
        <translation>Бегущая строка</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>Направление</translation>
    </message>
    <message>
        <source>Standard template</source>
        <translation>Шаблон для файлов</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Stream template</source>
        <translation>Шаблон для потоков</translation>
    </message>
    <message>
        <source>Switch player mode on double click</source>
        <translation>Переключать режим плеера двойным щелчком</translation>
    </message>
    <message>
        <source>&quot;Minimize&quot; Button Action</source>
        <translation>Кнопка «Свернуть»</translation>
    </message>
    <message>
        <source>Minimize to taskbar</source>
        <translation>Свернуть на панель задач</translation>
    </message>
    <message>
        <source>Switch to mini-player</source>
        <translation>Переключить в мини-плеер</translation>
    </message>
    <message>
        <source>&quot;Close&quot; Button Action</source>
        <translation>Кнопка «Закрыть»</translation>
    </message>
    <message>
        <source>Close player</source>
        <translation>Закрыть плеер</translation>
    </message>
    <message>
        <source>Tray Icon Single-Click Action</source>
        <translation>Одинарный щелчок по значку</translation>
    </message>
    <message>
        <source>Show and hide</source>
        <translation>Показать/скрыть</translation>
    </message>
    <message>
        <source>Next track</source>
        <translation>Следующий трек</translation>
    </message>
    <message>
        <source>Start and pause</source>
        <translation>Воспроизведение/пауза</translation>
    </message>
    <message>
        <source>Tray Icon Double-Click Action</source>
        <translation>Двойной щелчок по значку</translation>
    </message>
    <message>
        <source>Track Addition Action</source>
        <translation>Добавление треков</translation>
    </message>
    <message>
        <source>Add to current playlist</source>
        <translation>Добавлять в текущий плейлист</translation>
    </message>
    <message>
        <source>Add to new playlist</source>
        <translation>Добавлять в новый плейлист</translation>
    </message>
    <message>
        <source>Start playing</source>
        <translation>Начинать воспроизведение</translation>
    </message>
    <message>
        <source>Track Open Action</source>
        <translation>Открытие треков</translation>
    </message>
    <message>
        <source>First line template:</source>
        <translation>Шаблон первой строки:</translation>
    </message>
    <message>
        <source>Show time</source>
        <translation>Показывать время</translation>
    </message>
    <message>
        <source>Show switcher</source>
        <translation>Показывать переключатель</translation>
    </message>
    <message>
        <source>Second Line</source>
        <translation>Вторая строка</translation>
    </message>
    <message>
        <source>Show second line</source>
        <translation>Показывать вторую строку</translation>
    </message>
    <message>
        <source>Show rating</source>
        <translation>Показывать рейтинг</translation>
    </message>
    <message>
        <source>Second line transparency:</source>
        <translation>Прозрачность второй строки:</translation>
    </message>
    <message>
        <source>Second line template:</source>
        <translation>Шаблон второй строки:</translation>
    </message>
    <message>
        <source>About</source>
        <translation>О программе</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Применить</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Left to right</source>
        <translation>Слева направо</translation>
    </message>
    <message>
        <source>Right to left</source>
        <translation>Справа налево</translation>
    </message>
    <message>
        <source>Player Control</source>
        <translation>Управление плеером</translation>
    </message>
    <message>
        <source>Playlist Actions</source>
        <translation>Действия с плейлистом</translation>
    </message>
    <message>
        <source>Skin Preferences</source>
        <translation>Параметры скина</translation>
    </message>
    <message>
        <source>Version: </source>
        <translation>Версия: </translation>
    </message>
    <message>
        <source>Disable</source>
        <translation>Отключить</translation>
    </message>
    <message>
        <source>Author: </source>
        <translation>Автор: </translation>
    </message>
    <message>
        <source>No sound</source>
        <translation>Без звука</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be a global key: without Ctrl, Alt or Super it would be taken from every program. Function and media keys may be used alone.</source>
        <translation>«%1» не может быть глобальной клавишей: без Ctrl, Alt или Super она была бы отнята у всех программ. Функциональные и мультимедийные клавиши можно использовать отдельно.</translation>
    </message>
    <message>
        <source>The global key %1 of &quot;%2&quot;, kept by an earlier version, is not used: without Ctrl, Alt or Super it would be taken from every program.</source>
        <translation>Глобальная клавиша %1 действия «%2», сохранённая прежней версией, не используется: без Ctrl, Alt или Super она была бы отнята у всех программ.</translation>
    </message>
</context>
<context>
    <name>KcPlaylistDelegate</name>
    <message>
        <source>b</source>
        <translation>Б</translation>
    </message>
    <message>
        <source>kb</source>
        <translation>КБ</translation>
    </message>
    <message>
        <source>mb</source>
        <translation>МБ</translation>
    </message>
</context>
<context>
    <name>KcPlaylistWidget</name>
    <message>
        <source>Reading...</source>
        <translation>Чтение...</translation>
    </message>
    <message>
        <source>Change location</source>
        <translation>Сменить папку</translation>
    </message>
    <message>
        <source>home</source>
        <translation>домашняя папка</translation>
    </message>
    <message>
        <source>Add to playlist</source>
        <translation>Добавить в плейлист</translation>
    </message>
    <message>
        <source>Play track</source>
        <translation>Воспроизвести трек</translation>
    </message>
    <message>
        <source>Add track to queue</source>
        <translation>Добавить в очередь</translation>
    </message>
    <message>
        <source>Remove track from playlist</source>
        <translation>Убрать трек из плейлиста</translation>
    </message>
    <message>
        <source>Delete file from disk</source>
        <translation>Удалить файл с диска</translation>
    </message>
    <message>
        <source>Open location of the track</source>
        <translation>Открыть папку трека</translation>
    </message>
    <message>
        <source>Show track information</source>
        <translation>Информация о треке</translation>
    </message>
    <message>
        <source>Attention! This action will lead to the physical </source>
        <translation>Внимание! Это действие приведёт к физическому </translation>
    </message>
    <message>
        <source>removal of the selected tracks from the disk.</source>
        <translation>удалению выбранных треков с диска.</translation>
    </message>
    <message>
        <source>Are you sure you want to continue?</source>
        <translation>Вы действительно хотите продолжить?</translation>
    </message>
    <message>
        <source>Confirm delete</source>
        <translation>Подтверждение удаления</translation>
    </message>
    <message>
        <source>Open location</source>
        <translation>Открыть папку</translation>
    </message>
    <message>
        <source>No program to open the folder %1 was found. A desktop opens folders through xdg-open (package xdg-utils).</source>
        <translation>Не найдена программа, чтобы открыть папку %1. Рабочий стол открывает папки через xdg-open (пакет xdg-utils).</translation>
    </message>
    <message>
        <source>Only tracks of the playing playlist can be queued</source>
        <translation>В очередь можно добавить только дорожки играющего списка</translation>
    </message>
</context>
<context>
    <name>KcPluginDelegate</name>
    <message>
        <source>version</source>
        <translation>версия</translation>
    </message>
</context>
<context>
    <name>KcQuickInfoWindow</name>
    <message>
        <source>No animation</source>
        <translation>Без анимации</translation>
    </message>
    <message>
        <source>Popup animation</source>
        <translation>Выдвижение</translation>
    </message>
    <message>
        <source>Fade animation</source>
        <translation>Плавное появление</translation>
    </message>
</context>
<context>
    <name>KcRussianEncodingDetector</name>
    <message>
        <source>Easily detect russian strings encoding</source>
        <translation>Определяет кодировку русских тегов</translation>
    </message>
</context>
<context>
    <name>KcSkinDelegate</name>
    <message>
        <source>version</source>
        <translation>версия</translation>
    </message>
</context>
<context>
    <name>KcStartupSequence</name>
    <message>
        <source>Fatal error</source>
        <translation>Критическая ошибка</translation>
    </message>
    <message>
        <source>No results sound engine!</source>
        <translation>Звуковой движок не найден!</translation>
    </message>
    <message>
        <source>Kestrella</source>
        <translation>Kestrella</translation>
    </message>
    <message>
        <source>The player quits without what it could not save:

%1</source>
        <translation>Плеер закрывается без того, что не удалось сохранить:

%1</translation>
    </message>
    <message>
        <source>Kestrella is running already, but it does not answer. End it, then start Kestrella again.</source>
        <translation>Kestrella уже запущена, но не отвечает. Завершите её и запустите Kestrella снова.</translation>
    </message>
    <message>
        <source>The running Kestrella was not handed the %1 files given: together their names are longer than the %2 MB it takes at once. Add them from its window, or a folder that holds them.</source>
        <translation>Запущенной Kestrella не переданы указанные файлы (%1): вместе их имена длиннее %2 МБ, которые она принимает за раз. Добавьте их из её окна или добавьте папку, в которой они лежат.</translation>
    </message>
    <message>
        <source>Kestrella is still quitting and did not end within %1 seconds. Start Kestrella again once it has ended.</source>
        <translation>Kestrella всё ещё завершается и не закончила работу за %1 с. Запустите Kestrella снова, когда она завершится.</translation>
    </message>
</context>
<context>
    <name>KcTabWidget</name>
    <message>
        <source>Rename</source>
        <translation>Переименовать</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Activate</source>
        <translation>Сделать активным</translation>
    </message>
    <message>
        <source>New playlist</source>
        <translation>Новый плейлист</translation>
    </message>
    <message>
        <source>Open file system</source>
        <translation>Открыть файловую систему</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Новый</translation>
    </message>
    <message>
        <source>Unnamed</source>
        <translation>Список</translation>
    </message>
    <message>
        <source>New tab</source>
        <translation>Новая вкладка</translation>
    </message>
    <message>
        <source>Input name for new tab:</source>
        <translation>Введите имя новой вкладки:</translation>
    </message>
    <message>
        <source>File system</source>
        <translation>Файлы</translation>
    </message>
    <message>
        <source>Input new name:</source>
        <translation>Введите новое имя:</translation>
    </message>
    <message>
        <source>Confirm removing</source>
        <translation>Подтверждение удаления</translation>
    </message>
    <message>
        <source>Do you want to delete a tab?</source>
        <translation>Удалить вкладку?</translation>
    </message>
</context>
<context>
    <name>KcTagTrackProviderPlugin</name>
    <message>
        <source>Provide tracks for the audio files the sound engine plays</source>
        <translation>Создаёт треки из аудиофайлов, которые воспроизводит звуковой движок</translation>
    </message>
</context>
<context>
    <name>KcTemplateEditor</name>
    <message>
        <source>Template Editor</source>
        <translation>Редактор шаблонов</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>Templates</source>
        <translation>Шаблоны</translation>
    </message>
    <message>
        <source>{TL}</source>
        <translation>{TL}</translation>
    </message>
    <message>
        <source> - Title</source>
        <translation> - Название</translation>
    </message>
    <message>
        <source>{AT}</source>
        <translation>{AT}</translation>
    </message>
    <message>
        <source> - Artist</source>
        <translation> - Исполнитель</translation>
    </message>
    <message>
        <source>{AM}</source>
        <translation>{AM}</translation>
    </message>
    <message>
        <source> - Album</source>
        <translation> - Альбом</translation>
    </message>
    <message>
        <source>{GR}</source>
        <translation>{GR}</translation>
    </message>
    <message>
        <source> - Genre</source>
        <translation> - Жанр</translation>
    </message>
    <message>
        <source>{NR}</source>
        <translation>{NR}</translation>
    </message>
    <message>
        <source> - Number</source>
        <translation> - Номер</translation>
    </message>
    <message>
        <source>{YR}</source>
        <translation>{YR}</translation>
    </message>
    <message>
        <source> - Year</source>
        <translation> - Год</translation>
    </message>
    <message>
        <source>{FN}</source>
        <translation>{FN}</translation>
    </message>
    <message>
        <source> - File name</source>
        <translation> - Имя файла</translation>
    </message>
    <message>
        <source>{FS}</source>
        <translation>{FS}</translation>
    </message>
    <message>
        <source> - File suffix</source>
        <translation> - Расширение</translation>
    </message>
    <message>
        <source>{LH}</source>
        <translation>{LH}</translation>
    </message>
    <message>
        <source> - Length</source>
        <translation> - Длительность</translation>
    </message>
    <message>
        <source>{SZ}</source>
        <translation>{SZ}</translation>
    </message>
    <message>
        <source> - Size</source>
        <translation> - Размер</translation>
    </message>
    <message>
        <source>{CL}</source>
        <translation>{CL}</translation>
    </message>
    <message>
        <source> - Channels</source>
        <translation> - Каналы</translation>
    </message>
    <message>
        <source>{BT}</source>
        <translation>{BT}</translation>
    </message>
    <message>
        <source> - Bit rate</source>
        <translation> - Битрейт</translation>
    </message>
    <message>
        <source>{SR}</source>
        <translation>{SR}</translation>
    </message>
    <message>
        <source> - Sample rate</source>
        <translation> - Частота</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>KcTrackFileDeletion</name>
    <message numerus="yes">
        <source>The file %1 holds %n tracks; all of them are deleted with it.</source>
        <translation>
            <numerusform>Файл %1 содержит %n трек; он будет удалён вместе с файлом.</numerusform>
            <numerusform>Файл %1 содержит %n трека; все они будут удалены вместе с файлом.</numerusform>
            <numerusform>Файл %1 содержит %n треков; все они будут удалены вместе с файлом.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>KcTrackInfoDialog</name>
    <message>
        <source>Track information &amp; tags</source>
        <translation>Информация о треке и теги</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Информация</translation>
    </message>
    <message>
        <source>[ no cover ]</source>
        <translation>[ нет обложки ]</translation>
    </message>
    <message>
        <source>Title:</source>
        <translation>Название:</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>TextLabel</translation>
    </message>
    <message>
        <source>Artist:</source>
        <translation>Исполнитель:</translation>
    </message>
    <message>
        <source>Album:</source>
        <translation>Альбом:</translation>
    </message>
    <message>
        <source>Duration:</source>
        <translation>Длительность:</translation>
    </message>
    <message>
        <source>Bitrate:</source>
        <translation>Битрейт:</translation>
    </message>
    <message>
        <source>Sample rate:</source>
        <translation>Дискретизация:</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>Размер:</translation>
    </message>
    <message>
        <source>Format:</source>
        <translation>Формат:</translation>
    </message>
    <message>
        <source>Rating:</source>
        <translation>Рейтинг:</translation>
    </message>
    <message>
        <source>Plays:</source>
        <translation>Прослушиваний:</translation>
    </message>
    <message>
        <source>Last plays:</source>
        <translation>Последний раз:</translation>
    </message>
    <message>
        <source>Location:</source>
        <translation>Расположение:</translation>
    </message>
    <message>
        <source>Tags</source>
        <translation>Теги</translation>
    </message>
    <message>
        <source>Composer:</source>
        <translation>Композитор:</translation>
    </message>
    <message>
        <source>Genre:</source>
        <translation>Жанр:</translation>
    </message>
    <message>
        <source>Disc number:</source>
        <translation>Номер диска:</translation>
    </message>
    <message>
        <source>Track:</source>
        <translation>Трек:</translation>
    </message>
    <message>
        <source>Year:</source>
        <translation>Год:</translation>
    </message>
    <message>
        <source>Comment:</source>
        <translation>Комментарий:</translation>
    </message>
    <message>
        <source>Lyrics</source>
        <translation>Текст песни</translation>
    </message>
    <message>
        <source>The changes could not be saved.</source>
        <translation>Не удалось сохранить изменения.</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Never</source>
        <translation>Никогда</translation>
    </message>
</context>
<context>
    <name>KcUpdaterDialog</name>
    <message>
        <source>Dialog</source>
        <translation>Обновление</translation>
    </message>
    <message>
        <source>Local version:</source>
        <translation>Ваша версия:</translation>
    </message>
    <message>
        <source>Remote version:</source>
        <translation>На сервере:</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Скачать</translation>
    </message>
    <message>
        <source>Check</source>
        <translation>Проверить</translation>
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
        <translation>Визуализатор</translation>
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
    <message>
        <source>Audio</source>
        <translation>Аудио</translation>
    </message>
    <message>
        <source>Playlists</source>
        <translation>Плейлисты</translation>
    </message>
    <message>
        <source>Skins</source>
        <translation>Скины</translation>
    </message>
    <message>
        <source>Error!</source>
        <translation>Ошибка!</translation>
    </message>
    <message>
        <source>Any skin not found!</source>
        <translation>Не найдено ни одного скина!</translation>
    </message>
</context>
<context>
    <name>QZipFile</name>
    <message>
        <source>No entry %1 in the archive</source>
        <translation>В архиве нет элемента %1</translation>
    </message>
</context>
<context>
    <name>WVisualization</name>
    <message>
        <source>Disable visulalization</source>
        <translation>Отключить визуализацию</translation>
    </message>
</context>
<context>
    <name>kdb::KexDbException</name>
    <message>
        <source>the disk is full</source>
        <translation>диск заполнен</translation>
    </message>
    <message>
        <source>the database cannot be written</source>
        <translation>в базу данных нельзя записать</translation>
    </message>
    <message>
        <source>another program holds the database</source>
        <translation>база данных занята другой программой</translation>
    </message>
    <message>
        <source>the database file is damaged (the next start rebuilds it from what can still be read)</source>
        <translation>файл базы данных повреждён (при следующем запуске он будет восстановлен из того, что ещё можно прочитать)</translation>
    </message>
    <message>
        <source>the disk reported an error</source>
        <translation>диск сообщил об ошибке</translation>
    </message>
    <message>
        <source>the database refused the change</source>
        <translation>база данных отклонила изменение</translation>
    </message>
</context>
<context>
    <name>library::audio::KcAudioLibraryWorker</name>
    <message>
        <source>Search for files...</source>
        <translation>Поиск файлов...</translation>
    </message>
    <message>
        <source>Reading...</source>
        <translation>Чтение...</translation>
    </message>
    <message>
        <source>Saving...</source>
        <translation>Сохранение...</translation>
    </message>
    <message>
        <source>Updating...</source>
        <translation>Обновление...</translation>
    </message>
    <message>
        <source>Update covers...</source>
        <translation>Обновление обложек...</translation>
    </message>
</context>
<context>
    <name>library::audio::KcSaveFailures</name>
    <message>
        <source>The library could not store the track %1: %2.</source>
        <translation>Медиатеке не удалось сохранить трек %1: %2.</translation>
    </message>
    <message numerus="yes">
        <source>The library could not store %n tracks, the first of them %1: %2.</source>
        <translation>
            <numerusform>Медиатеке не удалось сохранить %n трек, первый из них %1: %2.</numerusform>
            <numerusform>Медиатеке не удалось сохранить %n трека, первый из них %1: %2.</numerusform>
            <numerusform>Медиатеке не удалось сохранить %n треков, первый из них %1: %2.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>playlist::KcPlaylistManager</name>
    <message>
        <source>Default</source>
        <translation>Общий</translation>
    </message>
    <message>
        <source>Previous track</source>
        <translation>Предыдущий трек</translation>
    </message>
    <message>
        <source>Next track</source>
        <translation>Следующий трек</translation>
    </message>
    <message>
        <source>Bytes</source>
        <translation>байт</translation>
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
        <source>kbps</source>
        <translation>кбит/с</translation>
    </message>
    <message>
        <source>KHz</source>
        <translation>кГц</translation>
    </message>
    <message>
        <source>Unknown album</source>
        <translation>Неизвестный альбом</translation>
    </message>
    <message>
        <source>Unknown artist</source>
        <translation>Неизвестный исполнитель</translation>
    </message>
    <message>
        <source>Unknown genre</source>
        <translation>Неизвестный жанр</translation>
    </message>
    <message>
        <source>Unknown station</source>
        <translation>Неизвестная радиостанция</translation>
    </message>
    <message>
        <source>The playlists could not be saved: %1</source>
        <translation>Списки воспроизведения не удалось сохранить: %1</translation>
    </message>
    <message>
        <source>The playlist &quot;%1&quot; could not be saved: %2</source>
        <translation>Список воспроизведения «%1» не удалось сохранить: %2</translation>
    </message>
    <message>
        <source>Cannot open %1: playlist files larger than %2 MiB are not read</source>
        <translation>Невозможно открыть %1: списки воспроизведения больше %2 МиБ не читаются</translation>
    </message>
    <message>
        <source>addresses other than local files and http(s) or ftp streams</source>
        <translation>адреса, кроме локальных файлов и потоков http(s) или ftp</translation>
    </message>
    <message>
        <source>device and system files</source>
        <translation>файлы устройств и системные файлы</translation>
    </message>
    <message>
        <source>lists opened already, or more than %1 lists deep</source>
        <translation>уже открытые списки или списки глубже %1 уровней вложенности</translation>
    </message>
    <message>
        <source>lists larger than %1 MiB</source>
        <translation>списки больше %1 МиБ</translation>
    </message>
    <message>
        <source>lists that cannot be read</source>
        <translation>списки, которые не удаётся прочитать</translation>
    </message>
    <message>
        <source>One entry of %1 was left out: %2</source>
        <translation>Одна запись из %1 пропущена: %2</translation>
    </message>
    <message numerus="yes">
        <source>%n entries of %1 were left out: %2</source>
        <translation>
            <numerusform>%n запись из %1 пропущена: %2</numerusform>
            <numerusform>%n записи из %1 пропущены: %2</numerusform>
            <numerusform>%n записей из %1 пропущено: %2</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>playlist::KcPlaylistManagerWorker</name>
    <message>
        <source>Saving items...</source>
        <translation>Сохранение плейлиста...</translation>
    </message>
</context>
<context>
    <name>playlist::KcPlaylistSalvage</name>
    <message>
        <source>Recovered %1</source>
        <translation>Восстановленные %1</translation>
    </message>
</context>
<context>
    <name>playlist::KcTagsEditDialog</name>
    <message>
        <source>Ok</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Edit tags</source>
        <translation>Редактирование тегов</translation>
    </message>
    <message>
        <source>Title:</source>
        <translation>Название:</translation>
    </message>
    <message>
        <source>Artist:</source>
        <translation>Исполнитель:</translation>
    </message>
    <message>
        <source>Album:</source>
        <translation>Альбом:</translation>
    </message>
    <message>
        <source>Genre:</source>
        <translation>Жанр:</translation>
    </message>
    <message>
        <source>Track:</source>
        <translation>Трек:</translation>
    </message>
    <message>
        <source>Year:</source>
        <translation>Год:</translation>
    </message>
    <message>
        <source>Comment:</source>
        <translation>Комментарий:</translation>
    </message>
</context>
<context>
    <name>playlist::KcTrackModel</name>
    <message>
        <source>[ not found ]</source>
        <translation>[ не найден ]</translation>
    </message>
</context>
<context>
    <name>updater::KcUpdatesLoader</name>
    <message>
        <source>Could not reach the update service</source>
        <translation>Сервер обновлений недоступен</translation>
    </message>
    <message>
        <source>The update service answered %1</source>
        <translation>Служба обновлений ответила: %1</translation>
    </message>
    <message>
        <source>The update service gave no usable answer</source>
        <translation>Служба обновлений не дала пригодного ответа</translation>
    </message>
    <message>
        <source>The update service answered with error %1</source>
        <translation>Служба обновлений ответила ошибкой %1</translation>
    </message>
    <message>
        <source>The update service named no version</source>
        <translation>Служба обновлений не назвала версию</translation>
    </message>
</context>
<context>
    <name>updater::KcUpdatesManager</name>
    <message>
        <source>The update service answered with error %1</source>
        <translation>Служба обновлений ответила ошибкой %1</translation>
    </message>
    <message>
        <source>The update service named no version</source>
        <translation>Служба обновлений не назвала версию</translation>
    </message>
    <message>
        <source>The update information leads back to version %1</source>
        <translation>Сведения об обновлении возвращают к версии %1</translation>
    </message>
    <message>
        <source>No settings folder to prepare the update in</source>
        <translation>Нет папки настроек, чтобы подготовить обновление</translation>
    </message>
    <message>
        <source>The update names the file &quot;%1&quot; in &quot;%2&quot;, which is refused</source>
        <translation>Обновление называет файл &quot;%1&quot; в &quot;%2&quot;, это запрещено</translation>
    </message>
    <message>
        <source>%1 cannot be written</source>
        <translation>Не удаётся записать %1</translation>
    </message>
    <message>
        <source>The download of %1 cannot start</source>
        <translation>Не удаётся начать загрузку %1</translation>
    </message>
    <message>
        <source>%1 cannot be installed as %2</source>
        <translation>Не удаётся установить %1 как %2</translation>
    </message>
</context>
</TS>

#ifndef GUITEXTS_H
#define GUITEXTS_H

#include <QString>
#include <QTime>

// The short texts the GUI engine shows in the creeping line, in tooltips and
// in the playlist totals, kept apart from the engine so that their exact form
// can be checked on its own. Translated in the context "KcGuiEngine". Pure
// functions; any thread.
namespace guitexts
{

// "Volume [80%]".
QString volumeMessage(int value);
// "Balance [L +25%]", "Balance [L = R]", "Balance [R +25%]".
QString balanceMessage(int value);
// "Buffering 50%"; a negative percent shows 0.
QString bufferingMessage(int percent);

// The centre frequency in Hz of an equalizer band 0..17; 55 for any other.
int bandFrequency(int band);
// A band or pre-amplification value (percent of 15 dB) in dB with one
// decimal: 30 gives "4.5".
QString decibels(int value);
// "1.2 kHz [4.5 dB]", "55 Hz [4.5 dB]".
QString bandToolTip(int band, int value);
// "Preamp [-3.0 dB]".
QString preampToolTip(int value);

// The length of the current item as the playback display shows it: "--:--"
// for a stream, "hh:mm:ss" from one hour on, otherwise two spaces and
// "mm:ss".
QString trackTimeText(int seconds, bool stream);
// "Position [01:40 (-01:40) / 03:20]": the hours appear only when the length
// is above one hour. A position past the end wraps its remaining time
// around midnight, as QTime does.
QString positionMessage(int position, int length);

// Hours, minutes and seconds, each at least two digits: "100:00:00".
QString totalTime(qint64 seconds);
// The size with two decimals and its unit: "1.50 Kb".
QString totalSize(qint64 bytes);

// A filter of the association manager ("All formats (*.aif;*.mp3;);;MP3
// (*.mp3);;") in the form Qt's file dialogs read: the patterns of each name
// separated by spaces, without empty ones, and no empty filter at the end.
QString fileDialogFilter(const QString &filter);
// The Open dialog's filter in Qt's form, from the association manager's
// filters of music and of playlists: "All supported" (both), each music
// format, "Playlists" (all playlist patterns) and "All files".
QString openFilesFilter(const QString &musicFilter, const QString &playlistFilter);

} // namespace guitexts

#endif // GUITEXTS_H

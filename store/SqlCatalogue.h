/*
 * Statements are grouped by the page that issues them and work on iprofile, iprofs_button and
 * iprofs_dpi, on their factory copies with the _default suffix, and on the macro tables imacro and
 * imacros. Placeholders are filled in the order they appear, so each statement's argument list
 * follows from its text. The select column orders match the column layouts in RowReaders.h, and
 * now() is the function the sqlnow extension adds.
 */
#pragma once
// Every statement the program issues, exactly as the pages have always
// written them (spelling, spacing and trailing blanks included), to be filled
// printf-style through CSql::Format: integers with %d, texts with '%s' after
// CSql::Text has fitted and escaped them.
#include <array>
#include <cstddef>

namespace Sql {

// ---- Button pages ----------------------------------------------------------
inline constexpr char kSelectMainButtons[] =
    "select IDs,keyID,keyName,iButton,iClick,byFun,byVKey,byID,byString,iMode,iCount,bDelay,iDelay "
    "from iprofs_button where pID=%d and keyid<=7 order by ids";
// Same columns as kSelectMainButtons but from the factory table, with no placeholder, so Format
// takes no argument.
inline constexpr char kSelectMainButtonsDefault[] =
    "select IDs,keyID,keyName,iButton,iClick,byFun,byVKey,byID,byString,iMode,iCount,bDelay,iDelay "
    "from iprofs_button_default where keyid<=7 order by ids";
// keyID 8 and up, the complement of the main page's keyid<=7; read through ButtonLayout::kPage.
inline constexpr char kSelectSideButtons[] =
    "select IDs,keyID,keyName,iButton,iClick,byFun,byVKey,byID,byString,iMode,iCount,bDelay,iDelay "
    "from iprofs_button where pID=%d and keyid>=8 order by ids";
// Factory rows without IDs, read through ButtonLayout::kRestore; with no order by, the database
// picks the row order.
inline constexpr char kSelectMainRestore[] =
    "select keyID,keyName,iButton,iClick,byFun,byVKey,byID,byString,iMode,iCount,bDelay,iDelay "
    "from iprofs_button_default where keyid<=7";
// The side keys' factory rows, like kSelectMainRestore.
inline constexpr char kSelectSideRestore[] =
    "select keyID,keyName,iButton,iClick,byFun,byVKey,byID,byString,iMode,iCount,bDelay,iDelay "
    "from iprofs_button_default where keyid>=8";
// Thirteen arguments: keyName text, iButton to byID, byString text, iMode to iDelay, then pID and
// keyId; pID 3 and keyId 1 give where pID=3 and keyId=1.
inline constexpr char kUpdateButton[] =
    "update iprofs_button set "
    "keyName='%s',iButton=%d,iClick=%d,byFun=%d,byVKey=%d,byID=%d,byString='%s',iMode=%d,iCount=%d,"
    "bDelay=%d,iDelay=%d,datatime=now() where pID=%d and keyId=%d";
// One row holding the number of the pid's rows whose iButton is 2 and iClick is 0.
inline constexpr char kCountPrimaryClick[] =
    "select count(*) as count from iprofs_button where iButton=2 and iClick=0 and pid=%d ";
// The keyIDs of the rows kCountPrimaryClick counts.
inline constexpr char kSelectPrimaryClickKey[] =
    "select keyID from iprofs_button where iButton=2 and iClick=0 and pid=%d ";
// One key's factory rows, read through ButtonLayout::kPage.
inline constexpr char kSelectDefaultButtonByKey[] =
    "select IDs,keyID,keyName,iButton,iClick,byFun,byVKey,byID,byString,iMode,iCount,bDelay,iDelay "
    "from iprofs_button_default where keyID=%d order by ids";

// ---- Profile management ----------------------------------------------------
inline constexpr char kSelectProfiles[] = "select profilename,pid from iprofile order by pid";
// Three arguments: name text, userid, email text; dID, devName, Buttons and ProfileMatch get fixed
// values, devName the same text as kDeviceCode.
inline constexpr char kInsertProfile[] =
    "insert into iprofile(profilename,userid,email,dID,devName,Buttons,ProfileMatch,datatime) "
    "values('%s',%d,'%s',0,'3306',9,'',now())";
// With no profile rows max() gives NULL, not zero.
inline constexpr char kSelectMaxPid[] = "select max(pid) from iprofile ";
// Arguments are the new pid and the device text; only factory rows whose Device matches are
// copied.
inline constexpr char kInsertDefaultButtons[] =
    "insert into "
    "iprofs_button(pid,keyid,keyname,ibutton,iclick,byfun,byvkey,byid,bystring,imode,icount,bdelay,"
    "idelay,datatime) select %d as "
    "pID,keyid,keyname,ibutton,iclick,byfun,byvkey,byid,bystring,imode,icount,bdelay,idelay,now() "
    "as "
    "datatime from iprofs_button_default where Device='%s';";
// One argument, the new pid; every factory DPI row is copied, with no Device filter.
inline constexpr char kInsertDefaultDpi[] =
    "insert into "
    "iprofs_dpi(pID,iDPI,iDPI1,iDPI2,iDPI3,iDPI4,iDPI5,i5Cnt,iRat,iAcc,iBrDrSp,iCr1,iCr2,iCr3,iCr4,"
    "iCr5,iCr6,iCr7,datatime) select %d as "
    "pID,iDPI,iDPI1,iDPI2,iDPI3,iDPI4,iDPI5,i5Cnt,iRat,iAcc,iBrDrSp,iCr1,iCr2,iCr3,iCr4,iCr5,iCr6,"
    "iCr7,now() as datatime from iprofs_dpi_default";
// The new pid comes first and the source pid second, the reverse of kCopyProfileMatch.
inline constexpr char kCopyButtons[] =
    "insert into "
    "iprofs_button(pid,keyid,keyname,ibutton,iclick,byfun,byvkey,byid,bystring,imode,icount,bdelay,"
    "idelay,datatime) select %d as "
    "pID,keyid,keyname,ibutton,iclick,byfun,byvkey,byid,bystring,imode,icount,bdelay,idelay,now() "
    "as "
    "datatime from iprofs_button where pid=%d;";
// Same order as kCopyButtons: new pid, then source pid.
inline constexpr char kCopyDpi[] =
    "insert into "
    "iprofs_dpi(pID,iDPI,iDPI1,iDPI2,iDPI3,iDPI4,iDPI5,i5Cnt,iRat,iAcc,iBrDrSp,iCr1,iCr2,iCr3,iCr4,"
    "iCr5,iCr6,iCr7,datatime) select %d as "
    "pID,iDPI,iDPI1,iDPI2,iDPI3,iDPI4,iDPI5,i5Cnt,iRat,iAcc,iBrDrSp,iCr1,iCr2,iCr3,iCr4,iCr5,iCr6,"
    "iCr7,now() as datatime from iprofs_dpi where pid=%d";
// A profile's rows live in iprofile, iprofs_button and iprofs_dpi, so removing one takes this and
// the next two statements.
inline constexpr char kDeleteProfile[] = "delete from iprofile where pid=%d";
inline constexpr char kDeleteProfileButtons[] = "delete from iprofs_button where pid=%d";
inline constexpr char kDeleteProfileDpi[] = "delete from iprofs_dpi where pid=%d";
// Arguments: name text, match text, pid.
inline constexpr char kRenameProfile[] =
    "update iprofile set profilename='%s',ProfileMatch='%s',datatime=now() where pid=%d";
// The programs a profile follows (CProgramPatterns): one text per profile.
inline constexpr char kSelectProfileMatches[] =
    "select pid,ProfileMatch from iprofile order by pid";
// One pid; the match text is the only column.
inline constexpr char kSelectProfileMatch[] = "select ProfileMatch from iprofile where pid=%d";
// Arguments: match text, then pid.
inline constexpr char kSetProfileMatch[] =
    "update iprofile set ProfileMatch='%s',datatime=now() where pid=%d";
// Copy (source pid, new pid).
inline constexpr char kCopyProfileMatch[] =
    "update iprofile set ProfileMatch=(select ProfileMatch from iprofile where pid=%d) where "
    "pid=%d";
// Same argument order as kUpdateButton; the column names differ only in case, which SQLite
// ignores.
inline constexpr char kUpdateButtonByKey[] =
    "update iprofs_button set "
    "keyName='%s',ibutton=%d,iclick=%d,byfun=%d,byvkey=%d,byid=%d,bystring='%s',imode=%d,icount=%d,"
    "bdelay=%d,idelay=%d,datatime=now() where pid=%d and keyID=%d";

// ---- Profile files ---------------------------------------------------------
inline constexpr char kUpdateDpiByPid[] =
    "update iprofs_dpi set "
    "iDPI=%d,iDPI1=%d,iDPI2=%d,iDPI3=%d,iDPI4=%d,iDPI5=%d,i5Cnt=%d,iRat=%d,iAcc=%d,iBrDrSp=%d,iCr1="
    "%d,"
    "iCr2=%d,iCr3=%d,iCr4=%d,iCr5=%d,iCr6=%d,iCr7=%d where pid=%d";
// Arguments: name text, pid; unlike kRenameProfile it leaves ProfileMatch and datatime as they
// are.
inline constexpr char kSetProfileName[] = "update iprofile set profileName='%s' where pid=%d";

// ---- Configuration upload --------------------------------------------------
inline constexpr char kSelectUploadButtons[] =
    "select IDs,pID,keyID,iButton,iClick,byFun,byVKey,byID,iMode,iCount,bDelay,iDelay,keyName,"
    "byString from iprofs_button where pid=%d order by keyid";
// Its columns are exactly PerformanceLayout::kUpload, the whole row in record order.
inline constexpr char kSelectUploadDpi[] = "select "
                                           "IDs,pID,iDPI,iDPI1,iDPI2,iDPI3,iDPI4,iDPI5,i5Cnt,iRat,"
                                           "iAcc,iBrDrSp,iCr1,iCr2,iCr3,iCr4,iCr5,iCr6,"
                                           "iCr7 from iprofs_dpi where pid=%d order by IDs";
// One macro's events in id order, one macroInfo value per row.
inline constexpr char kSelectUploadMacro[] =
    "select macroInfo from iMacros where parentID=%d order by id";

// ---- Current DPI level -----------------------------------------------------
inline constexpr char kSelectCurrentDpi[] = "select idpi from iprofs_dpi where PID=%d ";
// Arguments: level, pid; every iprofs_dpi row of the pid gets the level.
inline constexpr char kUpdateCurrentDpi[] = "update iprofs_dpi set iDPI=%d where PID=%d ";

// ---- Function page ---------------------------------------------------------
inline constexpr char kSelectPerformance[] =
    "select IDs,iDPI,iDPI1,iDPI2,iDPI3,iDPI4,iDPI5,i5Cnt,iRat,iAcc from iprofs_dpi where pID=%d "
    "order "
    "by ids";
// Nine values, then ids, so the update selects one row by its row id, the first column of
// kSelectPerformance, and not by pid.
inline constexpr char kUpdatePerformance[] =
    "update iprofs_dpi set iDPI=%d,iDPI1=%d,iDPI2=%d,iDPI3=%d,iDPI4=%d,iDPI5=%d,i5Cnt=%d,iRat=%d,"
    "iAcc=%d where ids=%d ";
// The factory row with IDs=1, read through PerformanceLayout::kFactoryPerformance, which has no
// IDs column.
inline constexpr char kSelectPerformanceDefault[] =
    "select iDPI,iDPI1,iDPI2,iDPI3,iDPI4,iDPI5,i5Cnt,iRat,iAcc from iprofs_dpi_default where IDs=1";

// ---- Lighting page ---------------------------------------------------------
inline constexpr char kSelectLighting[] = "select IDs,iBrDrSp,iCr1,iCr2,iCr3,iCr4,iCr5,iCr6,iCr7 "
                                          "from iprofs_dpi where pID=%d order by ids";
// iBrDrSp and seven colours, then the row's ids.
inline constexpr char kUpdateLighting[] =
    "update iprofs_dpi set iBrDrSp=%d,iCr1=%d,iCr2=%d,iCr3=%d,iCr4=%d,iCr5=%d,iCr6=%d,iCr7=%d "
    "where "
    "ids=%d ";
// Read through PerformanceLayout::kFactoryLighting.
inline constexpr char kSelectLightingDefault[] =
    "select iBrDrSp,iCr1,iCr2,iCr3,iCr4,iCr5,iCr6,iCr7 from iprofs_dpi_default where IDs=1";

// ---- Macros ----------------------------------------------------------------
inline constexpr char kInsertMacro[] =
    "insert into imacro(userid,macroname,action,macrolen,datatime) values(1,'%s',0,0,now())";
// With no macros max() gives NULL.
inline constexpr char kSelectMaxMacroId[] = "select max(id) from imacro ";
// Arguments: new parent id, then source parent id; the events are selected in ID order.
inline constexpr char kCopyMacroEvents[] =
    "insert into imacros(parentID, macroinfo,datatime) select %d as parentid, macroinfo,now() as "
    "datatime from imacros where parentid=%d order by ID";
// Removes only the imacro row; its imacros events need kDeleteMacroEvents.
inline constexpr char kDeleteMacro[] = "delete from imacro where id=%d";
// Every event of one macro, by parent id.
inline constexpr char kDeleteMacroEvents[] = "delete from imacros where parentid=%d";
// Removes the imacro row by id, like kDeleteMacro.
inline constexpr char kDeleteMacroHeader[] = "delete from imacro where ID=%d ";
// Empties one macro's events like kDeleteMacroEvents and leaves the imacro row.
inline constexpr char kClearMacroEvents[] = "delete from imacros where parentID=%d ";
// Arguments: name text, id.
inline constexpr char kRenameMacro[] =
    "update imacro set macroname='%s',datatime=now() where id=%d";
// Arguments: Action, MacroLen, then the macro id.
inline constexpr char kUpdateMacroCounters[] =
    "update imacro set Action=%d, MacroLen=%d, DataTime=now() where ID=%d ";
// Arguments: parent id and the event as an integer; one row per event.
inline constexpr char kAppendMacroEvent[] =
    "insert into imacros( parentID,macroinfo,datatime) values(%d,%d,now());";
// Only macros of UserID 1, the userid kInsertMacro writes.
inline constexpr char kSelectMacros[] =
    "select macroname,id from imacro where UserID=1 order by ID";
// One macro's events in ID order.
inline constexpr char kSelectMacroEvents[] =
    "select macroInfo from imacros where parentid=%d ORDER BY ID";

// ---- Host-executed functions -----------------------------------------------
inline constexpr char kSelectLaunch[] =
    "select iMode,byString from iprofs_button where PID=%d and KeyID=%d";

// A named statement for kAll.
struct Entry {
    // The statement name without the k prefix.
    const char* name;
    // The statement text, placeholders still in it.
    const char* text;
};

// The whole catalogue, so checks can walk every statement.
inline constexpr std::array kAll{
    Entry{"SelectMainButtons", kSelectMainButtons},
    Entry{"SelectMainButtonsDefault", kSelectMainButtonsDefault},
    Entry{"SelectSideButtons", kSelectSideButtons},
    Entry{"SelectMainRestore", kSelectMainRestore},
    Entry{"SelectSideRestore", kSelectSideRestore},
    Entry{"UpdateButton", kUpdateButton},
    Entry{"CountPrimaryClick", kCountPrimaryClick},
    Entry{"SelectPrimaryClickKey", kSelectPrimaryClickKey},
    Entry{"SelectDefaultButtonByKey", kSelectDefaultButtonByKey},
    Entry{"SelectProfiles", kSelectProfiles},
    Entry{"InsertProfile", kInsertProfile},
    Entry{"SelectMaxPid", kSelectMaxPid},
    Entry{"InsertDefaultButtons", kInsertDefaultButtons},
    Entry{"InsertDefaultDpi", kInsertDefaultDpi},
    Entry{"CopyButtons", kCopyButtons},
    Entry{"CopyDpi", kCopyDpi},
    Entry{"DeleteProfile", kDeleteProfile},
    Entry{"DeleteProfileButtons", kDeleteProfileButtons},
    Entry{"DeleteProfileDpi", kDeleteProfileDpi},
    Entry{"RenameProfile", kRenameProfile},
    Entry{"SelectProfileMatches", kSelectProfileMatches},
    Entry{"SelectProfileMatch", kSelectProfileMatch},
    Entry{"SetProfileMatch", kSetProfileMatch},
    Entry{"CopyProfileMatch", kCopyProfileMatch},
    Entry{"UpdateButtonByKey", kUpdateButtonByKey},
    Entry{"UpdateDpiByPid", kUpdateDpiByPid},
    Entry{"SetProfileName", kSetProfileName},
    Entry{"SelectUploadButtons", kSelectUploadButtons},
    Entry{"SelectUploadDpi", kSelectUploadDpi},
    Entry{"SelectUploadMacro", kSelectUploadMacro},
    Entry{"SelectCurrentDpi", kSelectCurrentDpi},
    Entry{"UpdateCurrentDpi", kUpdateCurrentDpi},
    Entry{"SelectPerformance", kSelectPerformance},
    Entry{"UpdatePerformance", kUpdatePerformance},
    Entry{"SelectPerformanceDefault", kSelectPerformanceDefault},
    Entry{"SelectLighting", kSelectLighting},
    Entry{"UpdateLighting", kUpdateLighting},
    Entry{"SelectLightingDefault", kSelectLightingDefault},
    Entry{"InsertMacro", kInsertMacro},
    Entry{"SelectMaxMacroId", kSelectMaxMacroId},
    Entry{"CopyMacroEvents", kCopyMacroEvents},
    Entry{"DeleteMacro", kDeleteMacro},
    Entry{"DeleteMacroEvents", kDeleteMacroEvents},
    Entry{"DeleteMacroHeader", kDeleteMacroHeader},
    Entry{"ClearMacroEvents", kClearMacroEvents},
    Entry{"RenameMacro", kRenameMacro},
    Entry{"UpdateMacroCounters", kUpdateMacroCounters},
    Entry{"AppendMacroEvent", kAppendMacroEvent},
    Entry{"SelectMacros", kSelectMacros},
    Entry{"SelectMacroEvents", kSelectMacroEvents},
    Entry{"SelectLaunch", kSelectLaunch},
};

// Text column buffers: room for size - 1 bytes of UTF-8 and the NUL.
inline constexpr int kProfileNameBuffer = 30;
// Up to 254 bytes of email.
inline constexpr int kEmailBuffer = 255;
// Up to 254 bytes of ProfileMatch text.
inline constexpr int kProfileMatchBuffer = 255;
// Up to 49 bytes; RowReaders binds keyName results with this size.
inline constexpr int kKeyNameBuffer = 50;
// Up to 254 bytes; RowReaders binds byString results with this size.
inline constexpr int kByStringBuffer = 255;
// Up to 29 bytes, as for profile names.
inline constexpr int kMacroNameBuffer = 30;
// Up to 15 bytes, room for the four of kDeviceCode.
inline constexpr int kDeviceBuffer = 16;

// The device model code of every profile and factory row.
inline constexpr char kDeviceCode[] = "3306";

} // namespace Sql

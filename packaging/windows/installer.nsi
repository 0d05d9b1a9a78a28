; Tavrel's installer, for all users (under Program Files, needs an administrator) or for the user
; alone (under %LOCALAPPDATA%\Programs, no administrator prompt): Tavrel.exe, the command-line
; tavrel-eval.exe, a Start-menu shortcut and an uninstaller listed in Windows' installed apps.
;   /S              silent; /AllUsers or /CurrentUser chooses the kind of install (by default
;                   that of the install there is, an upgrade; with none, all users for an
;                   administrator, else the current user); /Downgrade lets an older version
;                   replace a newer one; /D=FOLDER the folder (never under Program Files for the
;                   current user alone)
; Exit status 0 when installed, 2 when nothing was changed (Tavrel running, the folder refused,
; another kind of install present, a newer version installed, Windows too old, no rights). The
; uninstaller takes /S too, and ends with its own status when run with _?=FOLDER, as the
; installed-apps entry runs it.
; makensis -DVERSION=X.YY -DPROGRAM=Tavrel.exe -DEVAL=tavrel-eval.exe -DICON=tavrel.ico
;          -DOUTFILE=setup.exe [-DSIGN=scripts/authenticode.sh] installer.nsi
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
; No file times in the installer, so that it builds to the same bytes each time.
SetDateSave off
ManifestDPIAware true
XPStyle on
!ifdef SIGN
    ; Signed as they are made: the uninstaller before it is packed into the installer, the
    ; installer once written.
    !uninstfinalize 'bash "${SIGN}" Uninstall.exe "%1"' = 0
    !finalize 'bash "${SIGN}" "tavrel-${VERSION}-setup.exe" "%1"' = 0
!endif

!define UNINSTALL_PARENT "Software\Microsoft\Windows\CurrentVersion\Uninstall"
!define UNINSTALL_KEY "${UNINSTALL_PARENT}\Tavrel"
; The oldest Windows Tavrel.exe runs on (MIN_BUILD, the build number) and what to say on an older
; one (TOO_OLD) come from the build, which reads them from the program's own check.

; MultiUser.nsh: asks for the highest rights the account has (no prompt for a standard user),
; offers the choice on a page of its own, reads /AllUsers and /CurrentUser, and sets the folder.
!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "Tavrel"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallLocation"
!define MULTIUSER_INIT_FUNCTIONQUIT QuitUnchanged
!include "MultiUser.nsh"
!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "WinVer.nsh"
!include "WordFunc.nsh"
; MultiUser.nsh brings uninstaller functions of its own that this uninstaller has no use for.
!pragma warning disable 6010

Name "Tavrel ${VERSION}"
OutFile "${OUTFILE}"
BrandingText "Tavrel ${VERSION}"
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey "ProductName" "Tavrel"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "Tavrel ${VERSION} setup"
VIAddVersionKey "CompanyName" "The Tavrel developers"
VIAddVersionKey "LegalCopyright" "Copyright (c) ${YEAR} The Tavrel developers"

!insertmacro MULTIUSER_PAGE_INSTALLMODE
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE CheckOnPage
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Var FolderGiven  ; /D=FOLDER, which MultiUser.nsh would replace by its default
Var OldFolder    ; an install of the same kind in another folder, removed before this one

Function QuitUnchanged
    SetErrorLevel 2
    Quit
FunctionEnd

; A running Tavrel.exe cannot be replaced or removed: its file cannot be opened for writing. Asks
; the user to close it (silently: gives up) and quits before anything is changed.
!macro WAIT_UNTIL_CLOSED PREFIX
Function ${PREFIX}WaitUntilClosed
    ${DoWhile} ${FileExists} "$0\Tavrel.exe"
        ClearErrors
        FileOpen $1 "$0\Tavrel.exe" a
        ${IfNot} ${Errors}
            FileClose $1
            ${Break}
        ${EndIf}
        MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
            "Tavrel is running. Close it, then choose Retry." /SD IDCANCEL IDRETRY retry
        SetErrorLevel 2
        Quit
        retry:
    ${Loop}
FunctionEnd
!macroend
!insertmacro WAIT_UNTIL_CLOSED ""
!insertmacro WAIT_UNTIL_CLOSED "un."

; The folder $0 as Windows resolves it, into $0: made absolute with "." and ".." taken out
; (GetFullPathNameW), and its longest existing part replaced by the final path of that folder
; (GetFinalPathNameByHandleW), so that junctions, symbolic links and short names count as where
; they lead. "" for what names no folder on a drive or share (\\?\ and \\.\ paths, which skip
; Windows' own normalisation, among them).
Function ResolveFolder
    Push $1
    Push $2
    Push $3
    StrCpy $1 $0 4
    ${If} $1 == "\\?\"
    ${OrIf} $1 == "\\.\"
    ${OrIf} $0 == ""
        StrCpy $0 ""
        Goto done
    ${EndIf}
    System::Call 'kernel32::GetFullPathNameW(w r0, i ${NSIS_MAX_STRLEN}, w .r1, p 0) i .r2'
    ${If} $2 = 0
    ${OrIf} $2 >= ${NSIS_MAX_STRLEN}
        StrCpy $0 ""
        Goto done
    ${EndIf}
    ; The existing part in $1, the rest in $3.
    StrCpy $3 ""
    ${DoUntil} ${FileExists} "$1\*"
        ${GetFileName} $1 $2
        ${GetParent} $1 $1
        ${If} $2 == ""
        ${OrIf} $1 == ""
            StrCpy $0 ""  ; not even the drive exists
            Goto done
        ${EndIf}
        StrCpy $3 "\$2$3"
    ${Loop}
    StrCpy $2 $1 "" -1
    ${If} $2 == ":"
        StrCpy $1 "$1\"  ; the drive's root, not the volume
    ${EndIf}
    ; FILE_SHARE_READ|WRITE|DELETE, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS (a folder)
    System::Call 'kernel32::CreateFileW(w r1, i 0, i 7, p 0, i 3, i 0x02000000, p 0) p .r2'
    ${If} $2 = -1
        StrCpy $0 ""
        Goto done
    ${EndIf}
    System::Call 'kernel32::GetFinalPathNameByHandleW(p r2, w .r1, i ${NSIS_MAX_STRLEN}, i 0) i .r0'
    System::Call 'kernel32::CloseHandle(p r2)'
    ${If} $0 = 0
    ${OrIf} $0 >= ${NSIS_MAX_STRLEN}
        StrCpy $0 ""
        Goto done
    ${EndIf}
    ; \\?\C:\Folder or \\?\UNC\server\share\Folder
    StrCpy $2 $1 8
    ${If} $2 == "\\?\UNC\"
        StrCpy $1 $1 "" 8
        StrCpy $1 "\\$1"
    ${Else}
        StrCpy $2 $1 4
        ${If} $2 == "\\?\"
            StrCpy $1 $1 "" 4
        ${EndIf}
    ${EndIf}
    StrCpy $2 $1 "" -1
    ${If} $2 == "\"
        StrCpy $1 $1 -1
    ${EndIf}
    StrCpy $0 "$1$3"
  done:
    Pop $3
    Pop $2
    Pop $1
FunctionEnd

; Whether $INSTDIR (already resolved) lies inside the folder $0, compared as resolved: $0 becomes
; 1 if it does, else 0.
Function InsideFolder
    Push $1
    Push $2
    Push $3
    Call ResolveFolder
    StrLen $1 "$0\"
    StrCpy $2 $INSTDIR $1
    StrLen $3 $INSTDIR
    ${If} $0 != ""
    ${AndIf} $2 == "$0\"  ; StrCmp and == ignore case, as Windows' paths do
    ${AndIf} $3 > $1
        StrCpy $0 1
    ${Else}
        StrCpy $0 0
    ${EndIf}
    Pop $3
    Pop $2
    Pop $1
FunctionEnd

; Whether this install may go ahead, given the chosen kind and folder: sets $0 to "" when it may,
; else to the reason, and $OldFolder to an install of the same kind elsewhere. On success
; $INSTDIR is the folder as resolved, so that what is recorded names where the files are.
Function CheckInstall
    StrCpy $OldFolder ""
    ${IfNot} ${AtLeastWin10}
    ${OrIfNot} ${AtLeastBuild} ${MIN_BUILD}
        StrCpy $0 "${TOO_OLD}"
        Return
    ${EndIf}

    StrCpy $0 $INSTDIR
    Call ResolveFolder
    ${If} $0 == ""
        StrCpy $0 "Tavrel cannot be installed into $INSTDIR. Choose another folder."
        Return
    ${EndIf}
    StrCpy $INSTDIR $0

    ; An install for all users goes under Program Files, which only administrators may change: in
    ; a folder such as C:\Tavrel every user could replace Uninstall.exe, which Settings runs with
    ; administrator rights. And Program Files is for all users' programs: an install for one
    ; account there would be listed for that account alone while its files are everyone's.
    ; Compared as resolved, so that "..", a junction or a link inside Program Files cannot lead out
    ; of it (or into it).
    StrCpy $0 $PROGRAMFILES64
    Call InsideFolder
    StrCpy $6 $0
    ; $PROGRAMFILES32 is the 64-bit folder in a 64-bit installer: the 32-bit one by its name.
    ReadEnvStr $0 "ProgramFiles(x86)"
    Call InsideFolder
    ${If} $MultiUser.InstallMode == "AllUsers"
        ${If} $6 != 1
            StrCpy $0 "An installation for all users goes into a folder under $PROGRAMFILES64, \
                which only administrators can change. Choose a folder there, or install for \
                yourself only."
            Return
        ${EndIf}
        StrCpy $4 HKCU  ; the other kind
        StrCpy $5 "for your account alone"
    ${Else}
        ${If} $6 == 1
        ${OrIf} $0 == 1
            StrCpy $0 "Folders under Program Files are for installations for all users. Choose \
                another folder, or install for all users."
            Return
        ${EndIf}
        StrCpy $4 HKLM
        StrCpy $5 "for all users"
    ${EndIf}

    ; One install at a time: never both kinds, so that Settings lists one Tavrel.
    ${If} $4 == HKCU
        ReadRegStr $1 HKCU "${UNINSTALL_KEY}" "InstallLocation"
    ${Else}
        ReadRegStr $1 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ${EndIf}
    ${If} $1 != ""
        StrCpy $0 "Tavrel is already installed $5, in $1. Remove that installation first \
            (Settings, Apps), then run setup again."
        Return
    ${EndIf}

    ReadRegStr $1 SHCTX "${UNINSTALL_KEY}" "InstallLocation"
    ReadRegStr $2 SHCTX "${UNINSTALL_KEY}" "DisplayVersion"
    ${If} $1 != ""
        ; An older version over a newer one only when asked for.
        ${VersionCompare} $2 ${VERSION} $3
        ${If} $3 == 1
            ${GetParameters} $6
            ClearErrors
            ${GetOptions} $6 "/Downgrade" $7
            ${If} ${Errors}
                MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 \
                    "Tavrel $2, a newer version, is installed. Replace it with Tavrel ${VERSION}?" \
                    /SD IDNO IDYES downgrade
                StrCpy $0 "Tavrel $2 is installed, which is newer than ${VERSION}. To install \
                    ${VERSION} all the same, run setup with /Downgrade."
                Return
                downgrade:
            ${EndIf}
        ${EndIf}
        ; Another folder: the install there is removed first, by its own uninstaller.
        ${If} $1 != $INSTDIR
            StrCpy $OldFolder $1
        ${EndIf}
    ${EndIf}
    StrCpy $0 ""
FunctionEnd

Function CheckOnPage
    Call CheckInstall
    ${If} $0 != ""
        MessageBox MB_OK|MB_ICONSTOP $0
        Abort  ; stay on the page
    ${EndIf}
FunctionEnd

Function .onInit
    SetRegView 64
    StrCpy $FolderGiven $INSTDIR
    !insertmacro MULTIUSER_INIT
    ${If} $FolderGiven != ""
        StrCpy $INSTDIR $FolderGiven
    ${EndIf}
    ${If} ${Silent}
        Call CheckInstall
        ${If} $0 != ""
            Call QuitUnchanged
        ${EndIf}
    ${EndIf}
FunctionEnd

; The size of the file $0 in bytes, added to $1.
Function AddFileSize
    FileOpen $2 $0 r
    FileSeek $2 0 END $3
    FileClose $2
    IntOp $1 $1 + $3
FunctionEnd

Section "Tavrel"
    ; An install in another folder goes first, through its own uninstaller, which checks that it
    ; is not running; if it refuses, nothing here has been changed.
    ${If} $OldFolder != ""
        StrCpy $0 $OldFolder
        Call WaitUntilClosed
        DetailPrint "Removing Tavrel from $OldFolder"
        ClearErrors
        ExecWait '"$OldFolder\Uninstall.exe" /S _?=$OldFolder' $1
        ${If} ${Errors}
        ${OrIf} $1 != 0
            MessageBox MB_OK|MB_ICONSTOP "Tavrel in $OldFolder could not be removed." /SD IDOK
            Call QuitUnchanged
        ${EndIf}
        ; An uninstaller run in place cannot always remove itself.
        Delete "$OldFolder\Uninstall.exe"
        RMDir "$OldFolder"
    ${EndIf}
    StrCpy $0 $INSTDIR
    Call WaitUntilClosed

    ; What setup makes, so that uninstall removes that and nothing more: the highest folder of
    ; $INSTDIR that does not exist yet, and the installed-apps key if there was none. Over an
    ; install in the same folder, what that one recorded.
    ReadRegStr $5 SHCTX "${UNINSTALL_KEY}" "CreatedFolder"
    ReadRegDWORD $6 SHCTX "${UNINSTALL_KEY}" "CreatedUninstallKey"
    ReadRegStr $0 SHCTX "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $0 == ""
        StrCpy $5 ""
        StrCpy $0 $INSTDIR
        ${DoWhile} $0 != ""
            ${If} ${FileExists} "$0\*"
                ${Break}
            ${EndIf}
            StrCpy $5 $0
            ${GetParent} $0 $0
        ${Loop}
        StrCpy $6 0
        ClearErrors
        EnumRegKey $0 SHCTX "${UNINSTALL_PARENT}" 0
        ${If} ${Errors}
            StrCpy $6 1
        ${EndIf}
    ${EndIf}

    SetOutPath "$INSTDIR"
    File "/oname=Tavrel.exe" "${PROGRAM}"
    File "/oname=tavrel-eval.exe" "${EVAL}"
    ; Tavrel's licence, and the notices of what the programs and the uninstaller carry of others'
    ; code, whose licences ask that they go with every copy.
    File "/oname=LICENSE.txt" "${LICENSE}"
    File "/oname=THIRD-PARTY-NOTICES.txt" "${NOTICES}"
    WriteUninstaller "$INSTDIR\Uninstall.exe"
    CreateShortcut "$SMPROGRAMS\Tavrel.lnk" "$INSTDIR\Tavrel.exe"

    ; SHCTX: HKLM for all users, HKCU for the user alone. The uninstall strings run the
    ; uninstaller in place (_?=, last and unquoted), so that its status is the one reported.
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "Tavrel"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "The Tavrel developers"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$\"$INSTDIR\Tavrel.exe$\",0"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" "$\"$INSTDIR\Uninstall.exe$\" _?=$INSTDIR"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" \
        "$\"$INSTDIR\Uninstall.exe$\" /S _?=$INSTDIR"
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "CreatedFolder" "$5"
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "CreatedUninstallKey" $6
    ; What setup put there, never the folder's whole contents.
    StrCpy $1 0
    StrCpy $0 "$INSTDIR\Tavrel.exe"
    Call AddFileSize
    StrCpy $0 "$INSTDIR\tavrel-eval.exe"
    Call AddFileSize
    StrCpy $0 "$INSTDIR\Uninstall.exe"
    Call AddFileSize
    IntOp $1 $1 + 1023
    IntOp $1 $1 / 1024
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $1
SectionEnd

; Removes $INSTDIR and the folders above it up to $1, the highest one setup made, where empty.
Function un.RemoveFolders
    RMDir "$INSTDIR"
    ${If} $1 == ""
        Return
    ${EndIf}
    StrLen $3 $1
    StrCpy $0 $INSTDIR
    ${Do}
        ${GetParent} $0 $0
        StrLen $4 $0
        StrCpy $5 $0 $3
        ${If} $4 < $3
        ${OrIf} $5 != $1
            ${Break}
        ${EndIf}
        RMDir $0
    ${Loop}
FunctionEnd

; The copy that an uninstaller run in place leaves behind (see below): waits up to 30 s for that
; uninstaller to end, removes its file and the folders, and is removed itself at the next start.
Function un.Finish
    ${GetParameters} $0
    ${GetOptions} $0 "/Created=" $1
    ${For} $2 1 300
        Delete "$INSTDIR\Uninstall.exe"
        ${IfNot} ${FileExists} "$INSTDIR\Uninstall.exe"
            ${Break}
        ${EndIf}
        Sleep 100
    ${Next}
    Call un.RemoveFolders
    Delete /REBOOTOK "$EXEPATH"
FunctionEnd

Function un.onInit
    SetRegView 64
    ${GetParameters} $0
    ClearErrors
    ${GetOptions} $0 "/Finish" $1
    ${IfNot} ${Errors}
        Call un.Finish
        Quit
    ${EndIf}
    ; The install this uninstaller belongs to: the user's own if HKCU names its folder.
    ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $0 == $INSTDIR
        SetShellVarContext current
    ${Else}
        UserInfo::GetAccountType
        Pop $1
        ${If} $1 != "Admin"
            MessageBox MB_OK|MB_ICONSTOP \
                "Tavrel was installed for all users: removing it needs an administrator." /SD IDOK
            SetErrorLevel 2
            Quit
        ${EndIf}
        SetShellVarContext all
    ${EndIf}
    StrCpy $0 $INSTDIR
    Call un.WaitUntilClosed
FunctionEnd

Section "Uninstall"
    ; The program first: should it still be held open, nothing else is removed and the uninstall
    ; says it failed, so that it can be run again.
    Delete "$INSTDIR\Tavrel.exe"
    ${If} ${FileExists} "$INSTDIR\Tavrel.exe"
        MessageBox MB_OK|MB_ICONSTOP "Tavrel.exe could not be removed. Close Tavrel and try again." \
            /SD IDOK
        SetErrorLevel 2
        Quit
    ${EndIf}
    Delete "$INSTDIR\tavrel-eval.exe"
    Delete "$INSTDIR\LICENSE.txt"
    Delete "$INSTDIR\THIRD-PARTY-NOTICES.txt"
    Delete "$SMPROGRAMS\Tavrel.lnk"
    ; The installed-apps entry, and its parent key where setup made it and it is empty.
    ReadRegStr $1 SHCTX "${UNINSTALL_KEY}" "CreatedFolder"
    ReadRegDWORD $2 SHCTX "${UNINSTALL_KEY}" "CreatedUninstallKey"
    DeleteRegKey SHCTX "${UNINSTALL_KEY}"
    ${If} $2 = 1
        DeleteRegKey /ifempty SHCTX "${UNINSTALL_PARENT}"
    ${EndIf}
    Delete "$INSTDIR\Uninstall.exe"
    ${If} ${FileExists} "$INSTDIR\Uninstall.exe"
        ; Run in place (_?=, as the installed-apps entry runs it, so that its status is the one
        ; reported), this uninstaller is the running program, whose file stays open until it
        ; ends: a copy of it in %TEMP% removes that file and the folders then.
        GetTempFileName $0
        CopyFiles /SILENT "$EXEPATH" $0
        Exec '"$0" /S /Finish /Created="$1" _?=$INSTDIR'
    ${Else}
        Call un.RemoveFolders
    ${EndIf}
SectionEnd

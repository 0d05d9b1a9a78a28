; Tavrel's installer, for all users (under Program Files, needs an administrator) or for the user
; alone (under %LOCALAPPDATA%\Programs, no administrator prompt): Tavrel.exe, a Start-menu
; shortcut and an uninstaller listed in Windows' installed apps.
;   /S              silent; /AllUsers or /CurrentUser chooses the kind of install (by default all
;                   users for an administrator, else the current user); /D=FOLDER the folder
; Exit status 0 when installed, 2 when nothing was changed (Tavrel running, the folder refused, no
; rights). The uninstaller takes /S too.
; makensis -DVERSION=1.00 -DPROGRAM=Tavrel.exe -DICON=tavrel.ico -DOUTFILE=setup.exe installer.nsi
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true
XPStyle on

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tavrel"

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
; MultiUser.nsh brings uninstaller functions of its own that this uninstaller has no use for.
!pragma warning disable 6010

Name "Tavrel ${VERSION}"
OutFile "${OUTFILE}"
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey "ProductName" "Tavrel"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "Tavrel ${VERSION} setup"
VIAddVersionKey "CompanyName" "The Tavrel developers"
VIAddVersionKey "LegalCopyright" "Copyright (c) 2026 The Tavrel developers"

!insertmacro MULTIUSER_PAGE_INSTALLMODE
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE CheckFolderOnPage
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Var FolderGiven  ; /D=FOLDER, which MultiUser.nsh would replace by its default
Var PerUser      ; 1 when the uninstaller removes an install for the current user alone

Function QuitUnchanged
    SetErrorLevel 2
    Quit
FunctionEnd

; A running Tavrel.exe cannot be replaced or removed: its file cannot be opened for writing. Asks
; the user to close it (silently: gives up) and quits before anything is changed.
!macro WAIT_UNTIL_CLOSED PREFIX
Function ${PREFIX}WaitUntilClosed
    ${DoWhile} ${FileExists} "$INSTDIR\Tavrel.exe"
        ClearErrors
        FileOpen $0 "$INSTDIR\Tavrel.exe" a
        ${IfNot} ${Errors}
            FileClose $0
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

; An install for all users goes under Program Files, which only administrators may change: in a
; folder such as C:\Tavrel every user could replace Uninstall.exe, which Settings runs with
; administrator rights. Sets $0 to "" when the folder will do, else to the reason.
Function CheckFolder
    StrCpy $0 ""
    ${If} $MultiUser.InstallMode == "AllUsers"
        StrLen $1 "$PROGRAMFILES64\"
        StrCpy $2 $INSTDIR $1
        ${If} $2 != "$PROGRAMFILES64\"  ; StrCmp and != ignore case, as Windows' paths do
            StrCpy $0 "An installation for all users goes into a folder under $PROGRAMFILES64, \
                which only administrators can change. Choose a folder there, or install for \
                yourself only."
        ${EndIf}
    ${EndIf}
FunctionEnd

Function CheckFolderOnPage
    Call CheckFolder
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
        Call CheckFolder
        ${If} $0 != ""
            Call QuitUnchanged
        ${EndIf}
    ${EndIf}
FunctionEnd

Section "Tavrel"
    Call WaitUntilClosed
    SetOutPath "$INSTDIR"
    File "/oname=Tavrel.exe" "${PROGRAM}"
    WriteUninstaller "$INSTDIR\Uninstall.exe"
    CreateShortcut "$SMPROGRAMS\Tavrel.lnk" "$INSTDIR\Tavrel.exe"

    ; SHCTX: HKLM for all users, HKCU for the user alone.
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "Tavrel"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "The Tavrel developers"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$\"$INSTDIR\Tavrel.exe$\",0"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" "$\"$INSTDIR\Uninstall.exe$\""
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" "$\"$INSTDIR\Uninstall.exe$\" /S"
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    IntFmt $0 "0x%08X" $0
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

Function un.onInit
    SetRegView 64
    ; The install this uninstaller belongs to: the user's own if HKCU names its folder.
    ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $0 == $INSTDIR
        SetShellVarContext current
        StrCpy $PerUser 1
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
    Delete "$SMPROGRAMS\Tavrel.lnk"
    Delete "$INSTDIR\Uninstall.exe"
    RMDir "$INSTDIR"
    ; The per-user programs folder, if setup made it and nothing else is in it.
    ${If} $PerUser == 1
        RMDir "$LOCALAPPDATA\Programs"
    ${EndIf}
    DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
